#pragma once
#include <vector>

#include "framework/data/item_loading_data.h"
#include "framework/systems/game_system.h"
#include "framework/systems/i_initing.h"
#include "game/world/game_data.h"

// Publishes the scene's table of item templates and icons as GameData.itemData.
class ItemLoadingSystem : public Ravlo::GameSystem, public Ravlo::IIniting {
public:
    void OnInit() override;

    static void Describe(host::Fields<ItemLoadingSystem>& fields) {
        Ravlo::GameSystem::Describe(fields);
        fields.Add("items", &ItemLoadingSystem::items);
    }

    std::vector<ItemLoadingData> items;
};
