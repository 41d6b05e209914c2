#pragma once

namespace host {

// The game's short effects. The background loop is not one of them: it is switched on and
// off as a whole (Sounds::StartMusic).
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

// "pickUp", "drop", "craftDone", "sale", "coinCollect", "paymentTick", "purchase", "hire",
// "upgrade".
const char* ToString(SoundKind kind);

}  // namespace host
