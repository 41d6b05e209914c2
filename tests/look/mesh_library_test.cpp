#include "host/render/meshes/mesh_library.h"

#include <algorithm>
#include <cmath>
#include <set>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "host/render/meshes/mesh_checks.h"

namespace {

using host::MeshData;
using host::MeshLibrary;

using host::mesh_checks::ExpectWellFormed;

const std::vector<std::string> itemKeys = {"Stone",         "Gold",
                                           "Silver",        "Diamond",
                                           "Stone_2",       "Diamond_2",
                                           "Ring",          "EarringsBase",
                                           "CrownBase",     "NecklaceBase",
                                           "RingJewelry",   "EarringsJewelry",
                                           "CrownJewelry",  "NecklaceJewelry",
                                           "RingJewelry_2", "EarringsJewelry_2",
                                           "Money"};
const std::vector<std::string> floorKeys = {"FloorTile", "FloorTileAlt"};
const std::vector<std::string> standingKeys = {
    "Wall",        "WallCorner", "Entrance",     "Hall2Cover",    "UpgradeSpot", "HireSpot",
    "SourceStone", "SourceGold", "SourceSilver", "SourceDiamond", "Conveyor",    "WorkTable",
    "CashDesk",    "Basket",     "StartPack",    "Shelf",         "Plant",       "GhostBox",
    "SiteTape",    "SiteSign",   "Scaffold"};

glm::vec3 Size(const MeshData& mesh) {
    return mesh.boundsMax - mesh.boundsMin;
}

// The scene addresses meshes by these names: a missing or renamed key is a blank in the game.
TEST(MeshLibraryTest, KeysAreExactlyTheNamesTheSceneUses) {
    std::set<std::string> expected(itemKeys.begin(), itemKeys.end());
    expected.insert(floorKeys.begin(), floorKeys.end());
    expected.insert(standingKeys.begin(), standingKeys.end());
    expected.insert({"UnlockZone", "ConveyorBelt", "IconBag", "IconShoe", "IconHammer",
                     "PointerArrow", "PointerFloor", "PlayerRing"});
    const std::vector<std::string> keys = MeshLibrary::Keys();
    EXPECT_EQ(std::set<std::string>(keys.begin(), keys.end()), expected);
    EXPECT_EQ(keys.size(), expected.size()) << "a key is listed twice";
}

TEST(MeshLibraryTest, EveryKeyBuildsAWellFormedMesh) {
    for (const auto& key : MeshLibrary::Keys()) {
        const MeshData* mesh = MeshLibrary::Find(key);
        ASSERT_NE(mesh, nullptr) << key;
        ExpectWellFormed(*mesh, key);
        // Built from closed solids, so an inside-out piece would take volume away.
        EXPECT_GT(host::mesh_checks::SignedVolume(*mesh), 0.0) << key;
    }
}

TEST(MeshLibraryTest, FindBuildsOnceAndRefusesUnknownKeys) {
    const MeshData* first = MeshLibrary::Find("Gold");
    EXPECT_EQ(MeshLibrary::Find("Gold"), first);
    for (const std::string key : {"", "gold", "Gold ", "Stone_3", "None", "Player"}) {
        EXPECT_EQ(MeshLibrary::Find(key), nullptr) << key;
        EXPECT_EQ(MeshLibrary::StackHeight(key), 0.0f) << key;
    }
}

// Items are carried in stacks: each stands on y = 0, is about 0.3 across, and its spacing
// clears its own height so that neighbours never overlap.
TEST(MeshLibraryTest, ItemsStandOnTheFloorAndStackByTheirHeight) {
    for (const auto& key : itemKeys) {
        SCOPED_TRACE(key);
        const MeshData& mesh = *MeshLibrary::Find(key);
        const glm::vec3 size = Size(mesh);
        EXPECT_NEAR(mesh.boundsMin.y, 0.0f, 1e-3f);
        const float across = std::max(size.x, size.z);
        EXPECT_GE(across, 0.15f);
        EXPECT_LE(across, 0.4f);
        const float spacing = MeshLibrary::StackHeight(key);
        EXPECT_GE(spacing, size.y);
        EXPECT_LE(spacing, size.y + 0.01f);
    }
    EXPECT_EQ(MeshLibrary::StackHeight("WorkTable"), 0.0f);
}

TEST(MeshLibraryTest, ItemKindsLookDifferent) {
    // Two kinds with the same outline and colour would be told apart by nobody.
    for (std::size_t i = 0; i < itemKeys.size(); ++i) {
        for (std::size_t j = i + 1; j < itemKeys.size(); ++j) {
            const MeshData& a = *MeshLibrary::Find(itemKeys[i]);
            const MeshData& b = *MeshLibrary::Find(itemKeys[j]);
            const bool sameShape =
                glm::length(Size(a) - Size(b)) < 0.01f && a.indices.size() == b.indices.size();
            EXPECT_FALSE(sameShape) << itemKeys[i] << " vs " << itemKeys[j];
        }
    }
}

TEST(MeshLibraryTest, StandingPiecesRestOnTheFloorAndFloorsAreTopFlush) {
    for (const auto& key : standingKeys) {
        EXPECT_NEAR(MeshLibrary::Find(key)->boundsMin.y, 0.0f, 1e-3f) << key;
    }
    for (const auto& key : floorKeys) {
        const MeshData& tile = *MeshLibrary::Find(key);
        EXPECT_NEAR(tile.boundsMax.y, 0.0f, 1e-5f) << key;
        EXPECT_NEAR(Size(tile).x, 1.0f, 1e-4f) << key;
        EXPECT_NEAR(Size(tile).z, 1.0f, 1e-4f) << key;
    }
}

struct Dimensions {
    std::string key;
    glm::vec3 low;
    glm::vec3 high;
};

// The scene places and scales pieces by these sizes; a wall that is not 1 wide leaves gaps.
TEST(MeshLibraryTest, PiecesHaveTheSizesTheSceneLaysOutBy) {
    const std::vector<Dimensions> table = {
        {"Wall", {1.0f, 3.0f, 0.3f}, {1.0f, 3.0f, 0.36f}},
        {"Entrance", {3.0f, 3.0f, 0.3f}, {3.0f, 3.0f, 1.4f}},
        {"Hall2Cover", {0.9f, 1.0f, 0.9f}, {1.0f, 1.0f, 1.0f}},
        {"UnlockZone", {1.0f, 0.005f, 1.0f}, {1.0f, 0.02f, 1.0f}},
        {"WorkTable", {1.6f, 1.0f, 0.9f}, {1.6f, 1.01f, 0.9f}},
        {"Conveyor", {0.8f, 0.8f, 2.4f}, {1.2f, 0.9f, 2.4f}},
        {"CashDesk", {1.6f, 1.2f, 0.7f}, {2.0f, 1.6f, 0.9f}},
    };
    for (const auto& row : table) {
        SCOPED_TRACE(row.key);
        const glm::vec3 size = Size(*MeshLibrary::Find(row.key));
        for (int axis = 0; axis < 3; ++axis) {
            EXPECT_GE(size[axis], row.low[axis] - 1e-4f) << "axis " << axis;
            EXPECT_LE(size[axis], row.high[axis] + 1e-4f) << "axis " << axis;
        }
    }
    const MeshData& cover = *MeshLibrary::Find("Hall2Cover");
    EXPECT_GE(cover.boundsMin.x, -0.5f - 1e-5f);
    EXPECT_LE(cover.boundsMax.z, 0.5f + 1e-5f);
    const MeshData& zone = *MeshLibrary::Find("UnlockZone");
    EXPECT_NEAR(zone.boundsMin.x, -0.5f, 1e-3f);
    EXPECT_NEAR(zone.boundsMax.x, 0.5f, 1e-3f);
}

// The renderer scrolls the belt by shifting it along +z by a value that wraps at the period.
// Seen between the end hoods (|z| < 0.9), the ribs must form the same pattern at every shift,
// or the wrap shows as a jump; and shifted ribs must stay on the frame.
TEST(MeshLibraryTest, BeltRibsLoopWithoutASeam) {
    constexpr float hood = 0.9f;
    const float period = MeshLibrary::ScrollPeriod("ConveyorBelt");
    ASSERT_GT(period, 0.0f);
    const MeshData& belt = *MeshLibrary::Find("ConveyorBelt");
    const MeshData& frame = *MeshLibrary::Find("Conveyor");
    std::vector<float> edges;
    for (const auto& vertex : belt.vertices) {
        const float z = vertex.position.z;
        if (std::none_of(edges.begin(), edges.end(),
                         [z](float edge) { return std::abs(edge - z) < 1e-4f; })) {
            edges.push_back(z);
        }
    }
    std::sort(edges.begin(), edges.end());
    ASSERT_EQ(edges.size() % 2, 0u);
    ASSERT_GE(edges.size(), 10u);
    // 1 on a rib, 0 between ribs, -1 too close to an edge to say.
    auto covered = [&](float z, float shift) {
        for (std::size_t i = 0; i < edges.size(); i += 2) {
            const float low = edges[i] + shift;
            const float high = edges[i + 1] + shift;
            if (std::abs(z - low) < 1e-4f || std::abs(z - high) < 1e-4f) {
                return -1;
            }
            if (z > low && z < high) {
                return 1;
            }
        }
        return 0;
    };
    auto same = [](int a, int b) { return a < 0 || b < 0 || a == b; };
    EXPECT_GE(edges.front(), frame.boundsMin.z);
    EXPECT_LE(edges.back() + period, frame.boundsMax.z);
    for (float z = -hood + 0.003f; z < hood; z += 0.0037f) {
        // Shifting by a whole period is where the wrap lands: it must look like no shift.
        ASSERT_TRUE(same(covered(z, 0.0f), covered(z, period))) << "z " << z;
        for (int s = 0; s < 20 && z + period < hood; ++s) {
            const float shift = period * static_cast<float>(s) / 20.0f;
            ASSERT_TRUE(same(covered(z, shift), covered(z + period, shift)))
                << "shift " << shift << " z " << z;
        }
    }
}

}  // namespace
