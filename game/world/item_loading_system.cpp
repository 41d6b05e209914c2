/*
 * Copies the scene's item entries into the shared game data at init, and registers a report
 * section that reads the carried list each time it is called.
 */
#include "game/world/item_loading_system.h"

#include <memory>
#include <nlohmann/json.hpp>

#include "game/world/item_component.h"
#include "game/world/item_type_names.h"
#include "host/app/engine.h"

void ItemLoadingSystem::OnInit() {
    if (game == nullptr) {
        return;
    }
    // Entries are appended to what the table already holds, so a second init would list them
    // twice.
    for (const ItemLoadingData& entry : items) {
        game->itemData.push_back(entry);
    }
    // The run report shows what the player carries at the end, bottom first.
    GetEngine().SetReportSection("stack", [weak = std::weak_ptr<Ravlo::GameData>(game)]() {
        nlohmann::ordered_json kinds = nlohmann::ordered_json::array();
        // The callback holds the game data weakly and so does not keep it alive; once the data is
        // gone, the section is an empty array.
        if (const auto shared = weak.lock()) {
            for (const auto& entry : shared->itemList) {
                if (const ItemComponent* item = entry.Get()) {
                    kinds.push_back(ToString(item->GetItemType()));
                }
            }
        }
        return kinds;
    });
}

LAPIDARY_REGISTER_COMPONENT(ItemLoadingSystem, "ItemLoadingSystem")
