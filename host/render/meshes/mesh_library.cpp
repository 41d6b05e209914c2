#include "host/render/meshes/mesh_library.h"

#include <map>
#include <memory>
#include <mutex>

#include "host/render/meshes/construction_meshes.h"
#include "host/render/meshes/icon_meshes.h"
#include "host/render/meshes/item_meshes.h"
#include "host/render/meshes/pointer_meshes.h"
#include "host/render/meshes/station_meshes.h"
#include "host/render/meshes/world_meshes.h"

namespace host {

namespace {

// Keeps stacked faces apart by less than a millimetre: invisible, but no depth fighting.
constexpr float stackGap = 0.004f;

struct Recipe {
    const char* key;
    MeshData (*build)();
    bool item;
};

const Recipe recipes[] = {
    {"Stone", &ItemMeshes::Stone, true},
    {"Gold", &ItemMeshes::Gold, true},
    {"Silver", &ItemMeshes::Silver, true},
    {"Diamond", &ItemMeshes::Diamond, true},
    {"Stone_2", &ItemMeshes::CutStone, true},
    {"Diamond_2", &ItemMeshes::CutDiamond, true},
    {"Ring", &ItemMeshes::RingBase, true},
    {"EarringsBase", &ItemMeshes::EarringsBase, true},
    {"CrownBase", &ItemMeshes::CrownBase, true},
    {"NecklaceBase", &ItemMeshes::NecklaceBase, true},
    {"RingJewelry", &ItemMeshes::RingJewelry, true},
    {"EarringsJewelry", &ItemMeshes::EarringsJewelry, true},
    {"CrownJewelry", &ItemMeshes::CrownJewelry, true},
    {"NecklaceJewelry", &ItemMeshes::NecklaceJewelry, true},
    {"RingJewelry_2", &ItemMeshes::RingJewelryDiamond, true},
    {"EarringsJewelry_2", &ItemMeshes::EarringsJewelryDiamond, true},
    {"Money", &ItemMeshes::Money, true},
    {"FloorTile", &WorldMeshes::FloorTile, false},
    {"FloorTileAlt", &WorldMeshes::FloorTileAlt, false},
    {"Wall", &WorldMeshes::Wall, false},
    {"WallCorner", &WorldMeshes::WallCorner, false},
    {"Entrance", &WorldMeshes::Entrance, false},
    {"Hall2Cover", &WorldMeshes::Hall2Cover, false},
    {"UnlockZone", &WorldMeshes::UnlockZone, false},
    {"UpgradeSpot", &WorldMeshes::UpgradeSpot, false},
    {"HireSpot", &WorldMeshes::HireSpot, false},
    {"SourceStone", &StationMeshes::SourceStone, false},
    {"SourceGold", &StationMeshes::SourceGold, false},
    {"SourceSilver", &StationMeshes::SourceSilver, false},
    {"SourceDiamond", &StationMeshes::SourceDiamond, false},
    {"Conveyor", &StationMeshes::Conveyor, false},
    {"ConveyorBelt", &StationMeshes::ConveyorBelt, false},
    {"WorkTable", &StationMeshes::WorkTable, false},
    {"CashDesk", &StationMeshes::CashDesk, false},
    {"Basket", &StationMeshes::Basket, false},
    {"StartPack", &StationMeshes::StartPack, false},
    {"Shelf", &StationMeshes::Shelf, false},
    {"Plant", &StationMeshes::Plant, false},
    {"GhostBox", &ConstructionMeshes::GhostBox, false},
    {"SiteTape", &ConstructionMeshes::SiteTape, false},
    {"SiteSign", &ConstructionMeshes::SiteSign, false},
    {"Scaffold", &ConstructionMeshes::Scaffold, false},
    {"PlayerRing", &ConstructionMeshes::PlayerRing, false},
    {"IconBag", &IconMeshes::Bag, false},
    {"IconShoe", &IconMeshes::Shoe, false},
    {"IconHammer", &IconMeshes::Hammer, false},
    {"PointerArrow", &PointerMeshes::PointerArrow, false},
    {"PointerFloor", &PointerMeshes::PointerFloor, false},
};

const Recipe* FindRecipe(const std::string& key) {
    for (const auto& recipe : recipes) {
        if (key == recipe.key) {
            return &recipe;
        }
    }
    return nullptr;
}

}  // namespace

const MeshData* MeshLibrary::Find(const std::string& key) {
    const Recipe* recipe = FindRecipe(key);
    if (recipe == nullptr) {
        return nullptr;
    }
    // A loader thread may warm the cache while the main thread draws.
    static std::mutex guard;
    static std::map<std::string, std::unique_ptr<const MeshData>> built;
    const std::lock_guard<std::mutex> lock(guard);
    auto& slot = built[recipe->key];
    if (!slot) {
        slot = std::make_unique<const MeshData>(recipe->build());
    }
    return slot.get();
}

std::vector<std::string> MeshLibrary::Keys() {
    std::vector<std::string> keys;
    for (const auto& recipe : recipes) {
        keys.emplace_back(recipe.key);
    }
    return keys;
}

std::vector<const MeshData*> MeshLibrary::All() {
    std::vector<const MeshData*> meshes;
    for (const auto& recipe : recipes) {
        meshes.push_back(Find(recipe.key));
    }
    return meshes;
}

float MeshLibrary::StackHeight(const std::string& key) {
    const Recipe* recipe = FindRecipe(key);
    if (recipe == nullptr || !recipe->item) {
        return 0.0f;
    }
    const MeshData* mesh = Find(key);
    return mesh->boundsMax.y - mesh->boundsMin.y + stackGap;
}

const MeshData* MeshLibrary::Covered(const MeshData* mesh) {
    static const MeshData* const money = Find("Money");
    static const MeshData moneyCovered = ItemMeshes::MoneyCovered();
    return mesh != nullptr && mesh == money ? &moneyCovered : nullptr;
}

float MeshLibrary::BeltRibPeriod() {
    return StationMeshes::BeltRibPeriod();
}

}  // namespace host
