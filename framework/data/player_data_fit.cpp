#include "framework/data/player_data_fit.h"

#include <algorithm>
#include <limits>
#include <utility>

namespace Ravlo {

namespace {

std::string Indexed(const char* list, std::size_t index) {
    return std::string(list) + "[" + std::to_string(index) + "]";
}

bool Open(const BuildingData& building) {
    return building.Price <= 0;
}

}  // namespace

std::vector<std::string> PlayerDataFit::Repair(PlayerData& data, std::size_t levelObjects) {
    std::vector<std::string> out;

    // A second entry of a building would never be read, and more of them than the level has
    // objects are only rewritten at every save.
    std::vector<BuildingData> buildings;
    std::set<std::string> seen;
    for (std::size_t i = 0; i < data.buildings.size(); ++i) {
        const BuildingData& building = data.buildings[i];
        if (buildings.size() >= levelObjects || !seen.insert(building.Name).second) {
            out.push_back(Indexed("buildings", i));
            continue;
        }
        buildings.push_back(building);
    }
    data.buildings = std::move(buildings);

    // An assistant of a building that is not open has no post to stand at: kept, it would block
    // the opening order for good.
    std::set<std::string> open;
    for (const BuildingData& building : data.buildings) {
        if (Open(building)) {
            open.insert(building.Name);
        }
    }
    std::vector<AssistantSaveData> assistants;
    std::set<std::pair<std::string, std::string>> hired;
    for (std::size_t i = 0; i < data.assistants.size(); ++i) {
        const AssistantSaveData& assistant = data.assistants[i];
        if (open.count(assistant.buildingName) == 0 ||
            !hired.emplace(assistant.buildingName, assistant.assistantName).second) {
            out.push_back(Indexed("assistants", i));
            continue;
        }
        assistants.push_back(assistant);
    }
    data.assistants = std::move(assistants);

    if (data.playerUpgrades.size() > kUpgradeCount) {
        out.push_back(Indexed("playerUpgrades", kUpgradeCount));
        data.playerUpgrades.resize(kUpgradeCount);
    }

    // Each opened object counted the counter up once, so it cannot be below what is open.
    const long long opened = static_cast<long long>(open.size()) + data.assistants.size();
    const int least =
        static_cast<int>(std::min<long long>(opened, std::numeric_limits<int>::max()));
    if (data.openObjectNumber < least) {
        data.openObjectNumber = least;
        out.push_back("openObjectNumber");
    }
    return out;
}

}  // namespace Ravlo
