#pragma once
#include <functional>
#include <string>
#include <vector>

#include "framework/data/assistant_save_data.h"
#include "framework/data/building_data.h"
#include "framework/data/resource_amount_data.h"
#include "framework/saving/json_fields.h"
#include "host/scene/asset.h"

namespace Ravlo {

// The player's progress, saved whole as one JSON object whose keys follow these fields.
class PlayerData : public host::Asset {
public:
    bool gameLaunch = false;
    int tutorial = 0;
    std::vector<ResourceAmountData> resources;
    std::vector<BuildingData> buildings;
    std::vector<AssistantSaveData> assistants;
    std::vector<int> playerUpgrades;  // capacity, speed, production
    int startPack = 0;
    int openObjectNumber = 0;

    // Not saved. A system that knows a bound of the scene (the start pack's size, an object's
    // price) clamps a loaded value into it and names the field here; the installer then keeps
    // the record as it was stored.
    std::function<void(const std::string& field)> outOfRange;
    void ReportOutOfRange(const std::string& field) const {
        if (outOfRange) {
            outOfRange(field);
        }
    }

    static void Describe(JsonFields<PlayerData>& fields) {
        fields.Add("gameLaunch", &PlayerData::gameLaunch);
        fields.Add("tutorial", &PlayerData::tutorial);
        fields.Add("resources", &PlayerData::resources);
        fields.Add("buildings", &PlayerData::buildings);
        fields.Add("assistants", &PlayerData::assistants);
        fields.Add("playerUpgrades", &PlayerData::playerUpgrades);
        fields.Add("startPack", &PlayerData::startPack);
        fields.Add("openObjectNumber", &PlayerData::openObjectNumber);
    }
};

}  // namespace Ravlo
