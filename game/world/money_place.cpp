/*
 * Finds the first Money entry in the player's resources and reads it by index. Callers may keep
 * the index from Find, and At checks it again on each use.
 */
#include "game/world/money_place.h"

#include <cstddef>
#include <vector>

#include "framework/data/player_data.h"

int MoneyPlace::Find(const Ravlo::PlayerData* player) {
    if (player == nullptr) {
        return -1;
    }
    const std::vector<Ravlo::ResourceAmountData>& resources = player->resources;
    for (std::size_t i = 0; i < resources.size(); ++i) {
        if (resources[i].Type == ResourceType::Money) {
            return static_cast<int>(i);
        }
    }
    return -1;
}

Ravlo::ResourceAmountData* MoneyPlace::At(Ravlo::PlayerData* player, int place) {
    if (player == nullptr || place < 0) {
        return nullptr;
    }
    std::vector<Ravlo::ResourceAmountData>& resources = player->resources;
    const auto index = static_cast<std::size_t>(place);
    // The list may have changed since the place was found, so both the range and the type are
    // checked before an entry is handed out.
    if (index >= resources.size() || resources[index].Type != ResourceType::Money) {
        return nullptr;
    }
    return &resources[index];
}

int MoneyPlace::Balance(const Ravlo::PlayerData* player) {
    const int place = Find(player);
    return place < 0 ? 0 : player->resources[static_cast<std::size_t>(place)].Amount;
}
