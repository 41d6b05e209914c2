#pragma once
#include <string>
#include <vector>

#include "framework/data/player_data.h"

namespace Ravlo {

// The values a saved record may hold whatever the scene: a text can parse and still hold what no
// game ever saved (a negative pack count, a level in the billions), and taking it as it is
// hangs or breaks the start. The bounds only the scene knows (the start pack's size, an
// object's price) are kept by the systems that read those fields.
class PlayerDataRange {
public:
    // Far past any design: the production time bottoms out at level 38 and each level
    // costs 50 more than the last, so a player reaches a few dozen. The cap keeps every stat
    // built from a level far inside the int and float ranges.
    static constexpr int kMaxUpgradeLevel = 1000;
    static constexpr int kLastTutorialStep = 7;

    // Brings every field into range in place and returns the paths of the fields that were out
    // of it ("startPack", "resources[1].Amount"), in record order. Values in range are left
    // exactly as they are, so a valid record saves back byte for byte.
    static std::vector<std::string> Clamp(PlayerData& data);
};

}  // namespace Ravlo
