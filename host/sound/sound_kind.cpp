/*
 * Gives each sound effect its fixed text name through one switch; the names are string literals,
 * so callers may keep the pointer and must not free it.
 */
#include "host/sound/sound_kind.h"

namespace host {

const char* ToString(SoundKind kind) {
    switch (kind) {
        case SoundKind::PickUp:
            return "pickUp";
        case SoundKind::Drop:
            return "drop";
        case SoundKind::CraftDone:
            return "craftDone";
        case SoundKind::Sale:
            return "sale";
        case SoundKind::CoinCollect:
            return "coinCollect";
        case SoundKind::PaymentTick:
            return "paymentTick";
        case SoundKind::Purchase:
            return "purchase";
        case SoundKind::Hire:
            return "hire";
        case SoundKind::Upgrade:
            return "upgrade";
    }
    // Reached only by a value cast from outside the enumerators.
    return "unknown";
}

}  // namespace host
