// The game's meshes in the engine's library, registered when the program starts: items (in
// the order of their kinds), world pieces, stations, construction, icons and pointers.
#include "game/look/construction_meshes.h"
#include "game/look/icon_meshes.h"
#include "game/look/item_meshes.h"
#include "game/look/pointer_meshes.h"
#include "game/look/station_meshes.h"
#include "game/look/world_meshes.h"
#include "host/render/meshes/mesh_library.h"

namespace {

// The initialiser is a lambda called on the spot, so the registration runs once, during the
// dynamic initialisation of this translation unit. The bool exists to give that call a place to
// happen, hence maybe_unused. As nothing refers to it, a linker that takes this object from a
// static library may drop it, and the whole list with it.
[[maybe_unused]] const bool meshRecipesRegistered = [] {
    // Each entry gives a name, the function that builds the mesh, and a flag that is true for the
    // items and false for the rest. Two more fields are optional: Money adds a second builder, and
    // ConveyorBelt passes nullptr there to reach the period after it. Names need not match
    // functions: Stone_2 is CutStone and Ring is RingBase. The builders go in as pointers, while
    // BeltRibPeriod is called right here; it returns a compile-time constant, so the order in
    // which files are initialised cannot affect it.
    host::MeshLibrary::Register({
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
        {"Money", &ItemMeshes::Money, true, &ItemMeshes::MoneyCovered},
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
        {"ConveyorBelt", &StationMeshes::ConveyorBelt, false, nullptr,
         StationMeshes::BeltRibPeriod()},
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
    });
    // The value says nothing about success; it only lets the lambda initialise the bool.
    return true;
}();

}  // namespace
