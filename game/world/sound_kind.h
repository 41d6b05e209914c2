#pragma once
#include <vector>

#include "host/sound/sound_catalog.h"

// The game's short effects. They register with the engine's sound catalogue in this order when
// the program starts (sound_kind.cpp), so a kind's number there is its value here.
enum class SoundKind {
    PickUp,
    Drop,
    CraftDone,
    Sale,
    CoinCollect,
    PaymentTick,
    Purchase,
    Hire,
    Upgrade,
};

inline constexpr int kSoundKindCount = 9;

inline host::SoundId SoundIdOf(SoundKind kind) {
    return static_cast<host::SoundId>(kind);
}

// "pickUp", "drop", "craftDone", "sale", "coinCollect", "paymentTick", "purchase", "hire",
// "upgrade".
const char* ToString(SoundKind kind);

// The samples of the kind at the rate.
std::vector<float> SoundOf(SoundKind kind, int rate);

// The background loop: four bars, seamless, quiet enough to sit under the effects.
std::vector<float> MusicLoop(int rate);
