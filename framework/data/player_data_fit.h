#pragma once
#include <set>
#include <string>
#include <vector>

#include "framework/data/player_data.h"

namespace Ravlo {

// Checks that a record's fields fit each other and the level, where each field alone may be in
// range: every building once; every assistant works at an open
// building, once; no more buildings than the level has objects, at most one level per upgrade;
// and the opening counter at least counts what is open. A building the level does not know is
// kept as it is (a record may come from a build with more of them). A record that does not fit is
// repaired to one that does; the names of the fields changed are returned, for the installer's one
// warning.
class PlayerDataFit {
public:
    static constexpr std::size_t kUpgradeCount = 3;  // capacity, speed, production

    // `levelObjects`: how many objects the level has at most (its nodes).
    static std::vector<std::string> Repair(PlayerData& data, std::size_t levelObjects);
};

}  // namespace Ravlo
