#pragma once

namespace Ravlo {
class PlayerData;
struct ResourceAmountData;
}  // namespace Ravlo

// The Money entry of the player's resources, held by its place in the list: a pointer into the
// list would dangle once the list grows. The systems that take payments find it when the player
// steps in and read it through the place at every payment.
class MoneyPlace {
public:
    // The place of the Money entry; -1 when there is none (or no record).
    static int Find(const Ravlo::PlayerData* player);
    // The entry at `place` while it still is the Money entry; null otherwise.
    static Ravlo::ResourceAmountData* At(Ravlo::PlayerData* player, int place);
    // The balance: what the Money entry holds, 0 when there is none (or no record).
    static int Balance(const Ravlo::PlayerData* player);
};
