#include "framework/data/player_data_range.h"

#include <algorithm>
#include <limits>

namespace Ravlo {

namespace {

std::string Indexed(const char* list, std::size_t index, const char* field) {
    std::string path = std::string(list) + "[" + std::to_string(index) + "]";
    if (field != nullptr) {
        path += ".";
        path += field;
    }
    return path;
}

bool Known(ResourceType type) {
    return type == ResourceType::Money;
}

// Pins value into [low, high], noting the field when it moved.
void Keep(int& value, int low, int high, const std::string& path, std::vector<std::string>& out) {
    const int clamped = std::clamp(value, low, high);
    if (clamped != value) {
        value = clamped;
        out.push_back(path);
    }
}

}  // namespace

std::vector<std::string> PlayerDataRange::Clamp(PlayerData& data) {
    constexpr int kMax = std::numeric_limits<int>::max();
    std::vector<std::string> out;
    Keep(data.tutorial, 0, kLastTutorialStep, "tutorial", out);

    // An unknown kind has no balance to show or spend; a second entry of a kind would never be
    // read. Both go, the first entry of each known kind stays.
    std::vector<ResourceAmountData> resources;
    for (std::size_t i = 0; i < data.resources.size(); ++i) {
        ResourceAmountData entry = data.resources[i];
        const bool seen =
            std::any_of(resources.begin(), resources.end(),
                        [&](const ResourceAmountData& kept) { return kept.Type == entry.Type; });
        if (!Known(entry.Type) || seen) {
            out.push_back(Indexed("resources", i, "Type"));
            continue;
        }
        Keep(entry.Amount, 0, kMax, Indexed("resources", i, "Amount"), out);
        resources.push_back(entry);
    }
    data.resources = std::move(resources);

    for (std::size_t i = 0; i < data.buildings.size(); ++i) {
        Keep(data.buildings[i].Price, 0, kMax, Indexed("buildings", i, "Price"), out);
    }
    for (std::size_t i = 0; i < data.playerUpgrades.size(); ++i) {
        Keep(data.playerUpgrades[i], 0, kMaxUpgradeLevel, Indexed("playerUpgrades", i, nullptr),
             out);
    }
    Keep(data.startPack, 0, kMax, "startPack", out);
    Keep(data.openObjectNumber, 0, kMax, "openObjectNumber", out);
    return out;
}

}  // namespace Ravlo
