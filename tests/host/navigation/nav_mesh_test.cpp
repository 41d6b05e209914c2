/*
 * Builds navigation meshes from small hand-made floors and boxes and checks the walkable area, the
 * paths and the errors that come out. The usual course is to lay out surfaces and obstacles with
 * the navtest helpers, build through BuildOrFail, then query with FindPath, IsOnMesh, ClosestPoint
 * or DebugTriangles. Expected values are worked out by hand from an agent radius of 0.3, with a
 * few hundredths of slack because the mesh is built on a grid of cells. Tests share no state,
 * since each one builds its own mesh.
 */
#include "host/navigation/nav_mesh.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "tests/host/navigation/nav_test_halls.h"

namespace host {
namespace {

using navtest::Box;
using navtest::Floor;
using navtest::Inside;

// Builds with default settings. A failed build is reported with EXPECT rather than ASSERT, because
// ASSERT cannot be used in a function that returns a value; the caller therefore still gets a mesh
// and its later checks run against it.
NavMesh BuildOrFail(const std::vector<NavGeometry>& surfaces,
                    const std::vector<NavObstacle>& obstacles) {
    NavMesh mesh;
    std::string error;
    EXPECT_TRUE(mesh.Build(surfaces, obstacles, NavBuildSettings{}, &error)) << error;
    return mesh;
}

// Adds up the legs between neighbouring corners. An empty path or a single corner gives 0.
float Length(const std::vector<glm::vec3>& corners) {
    float length = 0;
    for (std::size_t i = 1; i < corners.size(); ++i) {
        length += glm::distance(corners[i - 1], corners[i]);
    }
    return length;
}

// Samples every leg of the path, so a leg cutting a box corner is caught as well as a corner
// inside one.
void ExpectClearOf(const std::vector<glm::vec3>& corners, const std::vector<NavObstacle>& boxes) {
    // Takes 51 samples on a leg, both ends included. Inside ignores height and uses strict
    // comparisons, so touching a box's edge is allowed. ASSERT_FALSE leaves only this helper at
    // the first hit, and the calling test carries on.
    for (std::size_t i = 1; i < corners.size(); ++i) {
        for (int s = 0; s <= 50; ++s) {
            const glm::vec3 p = glm::mix(corners[i - 1], corners[i], s / 50.0f);
            for (const NavObstacle& box : boxes) {
                ASSERT_FALSE(Inside(box, p)) << "leg " << i << " at " << p.x << ", " << p.z;
            }
        }
    }
}

TEST(NavMeshTest, PathsGoAroundBoxes) {
    // A wall-like box across the middle of a 10 x 10 room, with a gap only on the +x side.
    const std::vector<NavObstacle> boxes = {Box(4, 5, 8, 1), Box(7, 7.5f, 1, 1, 0.7f)};
    const NavMesh mesh = BuildOrFail({Floor(0, 0, 10, 10)}, boxes);
    std::vector<glm::vec3> corners;
    ASSERT_TRUE(mesh.FindPath({2, 0, 2}, {2, 0, 9}, &corners));
    // Start, end and at least one bend: a straight line would run through the wall, which fills x
    // 0 to 8.
    ASSERT_GE(corners.size(), 3u);
    EXPECT_NEAR(glm::distance(corners.front(), glm::vec3(2, 0, 2)), 0, 1e-3f);
    EXPECT_NEAR(glm::distance(corners.back(), glm::vec3(2, 0, 9)), 0, 1e-3f);
    // Round the end of the wall at x = 8 (kept 0.3 off it) and back: about 15, not 7.
    EXPECT_GT(Length(corners), 14.5f);
    ExpectClearOf(corners, boxes);
    bool turnsPastWallEnd = false;
    for (const glm::vec3& c : corners) {
        // The bend should lie near 8 + 0.3 = 8.3; the limit of 8.25 leaves 0.05 for the grid.
        turnsPastWallEnd = turnsPastWallEnd || c.x >= 8.25f;
    }
    EXPECT_TRUE(turnsPastWallEnd);
}

TEST(NavMeshTest, ObstaclesAreCarvedAndShrunkByTheAgentRadius) {
    // A box turned 45 degrees: its centre and its own corners are blocked, while the corners of
    // its axis-aligned bounds stay walkable.
    const NavObstacle turned = Box(5, 5, 2, 2, glm::radians(45.0f));
    const NavMesh mesh = BuildOrFail({Floor(0, 0, 10, 10)}, {turned});
    EXPECT_FALSE(mesh.IsOnMesh({5, 0, 5}));
    EXPECT_FALSE(mesh.IsOnMesh({5 + 1.414f, 0, 5}));
    EXPECT_FALSE(mesh.IsOnMesh({5 + 1.414f + 0.2f, 0, 5})) << "within the agent radius";
    EXPECT_TRUE(mesh.IsOnMesh({5 + 1.414f + 0.45f, 0, 5}));
    EXPECT_TRUE(mesh.IsOnMesh({5.95f, 0, 5.95f}));
    // Walls of the floor are eroded too.
    EXPECT_FALSE(mesh.IsOnMesh({0.1f, 0, 5}));
    EXPECT_TRUE(mesh.IsOnMesh({0.45f, 0, 5}));

    // Everything walkable is clear of the box by about the radius, and the area is about the floor
    // shrunk by 0.3 minus the grown box.
    const std::vector<glm::vec3> triangles = mesh.DebugTriangles();
    ASSERT_FALSE(triangles.empty());
    ASSERT_EQ(triangles.size() % 3, 0u);
    float area = 0;
    // Three consecutive points make one triangle, and half the length of the cross product of two
    // edges is its area.
    for (std::size_t i = 0; i < triangles.size(); i += 3) {
        area += 0.5f * glm::length(glm::cross(triangles[i + 1] - triangles[i],
                                              triangles[i + 2] - triangles[i]));
        for (int k = 0; k < 3; ++k) {
            EXPECT_GT(navtest::DistanceOutside(turned, triangles[i + k]), 0.25f);
            EXPECT_NEAR(triangles[i + k].y, 0, 1e-4f);
        }
    }
    // The floor loses 0.3 on both sides, 10 - 0.6 = 9.4, and the box gains as much, 2 + 0.6 = 2.6.
    // That leaves 88.36 - 6.76 = 81.6, with about 2.4 of tolerance for the grid and for how the
    // grown corners are shaped.
    const float expected = 9.4f * 9.4f - (2.6f * 2.6f);
    EXPECT_NEAR(area, expected, expected * 0.03f);
}

TEST(NavMeshTest, ObstaclesBlockOnlyFloorsBeneathOrJustBelowThem) {
    // Only 0.5 high, yet the floor under it must be blocked.
    const NavObstacle low = Box(3, 5, 1, 1, 0, 0.5f);
    NavObstacle overhead = Box(7, 5, 1, 1);
    overhead.center.y = 2.6f;  // bottom at 1.8: an agent of height 2 cannot pass under it
    NavObstacle high = Box(5, 2, 1, 1);
    high.center.y = 5;                                      // far above heads
    const NavObstacle flat{{5, 0, 8}, {0.5f, 0, 0.5f}, 0};  // a floor-plane footprint only
    const NavMesh mesh = BuildOrFail({Floor(0, 0, 10, 10)}, {low, overhead, high, flat});
    EXPECT_FALSE(mesh.IsOnMesh({3, 0, 5}));
    EXPECT_FALSE(mesh.IsOnMesh({7, 0, 5}));
    EXPECT_TRUE(mesh.IsOnMesh({5, 0, 2}));
    EXPECT_FALSE(mesh.IsOnMesh({5, 0, 8}));
}

TEST(NavMeshTest, ClosestPointSnapsWithinTheSearchRadius) {
    const NavMesh mesh = BuildOrFail({Floor(0, 0, 10, 10)}, {Box(5, 5, 2, 2)});
    // The walkable edge is at x = 0.3, so this point is 1.3 away and within the default radius of
    // 2.
    const std::optional<glm::vec3> outside = mesh.ClosestPoint({-1, 0, 5});
    ASSERT_TRUE(outside.has_value());
    EXPECT_NEAR(outside->x, 0.3f, 0.02f);
    EXPECT_NEAR(outside->z, 5, 0.02f);
    EXPECT_NEAR(outside->y, 0, 1e-4f) << "floors keep their true height";
    const std::optional<glm::vec3> above = mesh.ClosestPoint({2, 1, 2});
    ASSERT_TRUE(above.has_value());
    EXPECT_NEAR(glm::distance(*above, glm::vec3(2, 0, 2)), 0, 1e-3f);
    EXPECT_FALSE(mesh.ClosestPoint({-3, 0, 5}).has_value()) << "3.3 away, radius 2";
    EXPECT_TRUE(mesh.ClosestPoint({-3, 0, 5}, 4).has_value());
    // The box reaches 1 from its centre and the radius adds 0.3, so the nearest walkable point is
    // about 1.3 away.
    const std::optional<glm::vec3> inBox = mesh.ClosestPoint({5, 0, 5});
    ASSERT_TRUE(inBox.has_value());
    EXPECT_TRUE(mesh.IsOnMesh(*inBox));
    EXPECT_GT(navtest::DistanceOutside(Box(5, 5, 2, 2), *inBox), 0.25f);
    // ClosestPoint accepted this same point one unit up; IsOnMesh is stricter about height.
    EXPECT_FALSE(mesh.IsOnMesh({2, 1, 2}));
    const float nan = std::numeric_limits<float>::quiet_NaN();
    EXPECT_FALSE(mesh.ClosestPoint({nan, 0, 0}).has_value());
    EXPECT_FALSE(mesh.ClosestPoint({1, 0, 1}, -1).has_value());
}

TEST(NavMeshTest, SeparateFloorsJoinedByADoorwayAreOneWalkableArea) {
    // Two halls side by side, a wall between them with a 2-unit doorway at z 14..16. The wall is
    // two boxes; the doorway floor is its own strip under the wall's thickness.
    const std::vector<NavGeometry> floors = {Floor(0, 0, 24, 30), Floor(24.5f, 0, 48.5f, 30),
                                             Floor(24, 14, 24.5f, 16)};
    // The walls cover x 24 to 24.5, one over z 0 to 14 and the other over z 16 to 30, which leaves
    // the strip's z range open.
    const std::vector<NavObstacle> walls = {Box(24.25f, 7, 0.5f, 14, 0, 3),
                                            Box(24.25f, 23, 0.5f, 14, 0, 3)};
    const NavMesh mesh = BuildOrFail(floors, walls);
    std::vector<glm::vec3> corners;
    ASSERT_TRUE(mesh.FindPath({5, 0, 3}, {43, 0, 27}, &corners));
    ExpectClearOf(corners, walls);
    bool throughDoorway = false;
    for (std::size_t i = 1; i < corners.size(); ++i) {
        const glm::vec3 a = corners[i - 1];
        const glm::vec3 b = corners[i];
        // The product is zero or negative when the leg's ends lie on opposite sides of the wall's
        // middle plane, or when one lies on it. The z of the crossing is then interpolated: from x
        // = 24 to 24.5 the factor is 0.5. The accepted range is the doorway 14 to 16 less the 0.3
        // radius on both sides.
        if ((a.x - 24.25f) * (b.x - 24.25f) <= 0) {
            const float z = glm::mix(a.z, b.z, (24.25f - a.x) / (b.x - a.x));
            throughDoorway = z > 14.3f && z < 15.7f;
        }
    }
    EXPECT_TRUE(throughDoorway);
    EXPECT_TRUE(mesh.IsOnMesh({24.25f, 0, 15}));

    // Without the strip the halls are apart: no path, but the corners lead to the near wall.
    const NavMesh apart = BuildOrFail({floors[0], floors[1]}, walls);
    // The vector still holds the first path, which ended at x = 43, so a last corner near 23.7
    // also shows that the failed search wrote its partial route there.
    EXPECT_FALSE(apart.FindPath({5, 0, 3}, {43, 0, 27}, &corners));
    ASSERT_FALSE(corners.empty());
    EXPECT_NEAR(corners.back().x, 24 - 0.3f, 0.1f);
}

TEST(NavMeshTest, AFloorFacingDownIsStillAFloorButAWallIsNot) {
    NavGeometry flipped = Floor(0, 0, 6, 6);
    // Swapping two indices of both triangles reverses their winding, which turns their normals
    // from up to down.
    std::swap(flipped.indices[1], flipped.indices[2]);
    std::swap(flipped.indices[4], flipped.indices[5]);
    NavGeometry wall;
    wall.vertices = {{10, 0, 0}, {10, 3, 0}, {10, 3, 6}, {10, 0, 6}};
    wall.indices = {0, 1, 2, 0, 2, 3};
    const NavMesh mesh = BuildOrFail({flipped, wall}, {});
    EXPECT_TRUE(mesh.IsOnMesh({3, 0, 3}));
    EXPECT_FALSE(mesh.IsOnMesh({10, 1.5f, 3}, 0.5f));
}

TEST(NavMeshTest, BadInputIsRefusedWithTheFieldNamedAndKeepsThePreviousMesh) {
    const float nan = std::numeric_limits<float>::quiet_NaN();
    const NavGeometry floor = Floor(0, 0, 10, 10);
    NavGeometry shortIndices = floor;
    shortIndices.indices.pop_back();
    NavGeometry outOfRange = floor;
    // The floor has four vertices, so 3 is the highest valid index.
    outOfRange.indices[4] = 9;
    NavGeometry notFinite = floor;
    notFinite.vertices[2].y = nan;
    NavBuildSettings zeroCell;
    zeroCell.cellSize = 0;
    NavBuildSettings negativeRadius;
    negativeRadius.agentRadius = -0.1f;
    NavBuildSettings nanHeight;
    nanHeight.agentHeight = nan;
    NavBuildSettings tinyCells;
    tinyCells.cellSize = 1e-4f;
    NavObstacle negativeBox = Box(5, 5, 1, 1);
    negativeBox.halfExtents.x = -1;
    // Finite but absurdly far out: a check for NaN and infinity alone would let it through.
    NavObstacle farBox = Box(1e30f, 5, 1, 1);
    NavGeometry vast = floor;
    vast.vertices[2] = {4e4f, 0, 4e4f};
    NavGeometry beyond = floor;
    beyond.vertices[1].x = 1e30f;
    struct Case {
        const char* name;
        std::vector<NavGeometry> surfaces;
        std::vector<NavObstacle> obstacles;
        NavBuildSettings settings;
        // Text that must appear somewhere in the error message, so the wording around it may
        // change freely.
        const char* mentions;
    };
    // Two cases put a sound entry before the bad one, so the message has to give the zero-based
    // index 1 and not just the first entry. The last floor is 0.5 wide, less than the 0.6 that an
    // agent of radius 0.3 takes up.
    const Case cases[] = {
        {"no surface", {}, {}, {}, "no walkable surface"},
        {"empty surface", {NavGeometry{}}, {}, {}, "no vertices"},
        {"indices not triangles", {floor, shortIndices}, {}, {}, "surface 1: indices count 5"},
        {"index out of range", {outOfRange}, {}, {}, "surface 0: indices[4] = 9"},
        {"vertex not finite", {notFinite}, {}, {}, "surface 0: vertices[2]"},
        {"cell size zero", {floor}, {}, zeroCell, "settings.cellSize"},
        {"radius negative", {floor}, {}, negativeRadius, "settings.agentRadius"},
        {"height not finite", {floor}, {}, nanHeight, "settings.agentHeight"},
        {"grid too large", {floor}, {}, tinyCells, "settings.cellSize"},
        {"floor too large", {vast}, {}, {}, "400003 x 400003 cells"},
        {"vertex far away", {beyond}, {}, {}, "surface 0: vertices[1]"},
        {"box far away", {floor}, {farBox}, {}, "obstacle 0: center"},
        {"box negative", {floor}, {Box(1, 1, 1, 1), negativeBox}, {}, "obstacle 1: halfExtents"},
        {"box covers all", {floor}, {Box(5, 5, 11, 11)}, {}, "nothing is walkable"},
        {"floor narrower than an agent", {Floor(0, 0, 0.5f, 10)}, {}, {}, "nothing is walkable"},
    };
    for (const Case& c : cases) {
        // A fresh mesh per case keeps one case from affecting the next; 2, 0, 2 is the middle of
        // its floor.
        NavMesh mesh = BuildOrFail({Floor(0, 0, 4, 4)}, {});
        std::string error;
        EXPECT_FALSE(mesh.Build(c.surfaces, c.obstacles, c.settings, &error)) << c.name;
        EXPECT_NE(error.find(c.mentions), std::string::npos) << c.name << ": " << error;
        EXPECT_TRUE(mesh.IsBuilt()) << c.name;
        EXPECT_TRUE(mesh.IsOnMesh({2, 0, 2})) << c.name;
        // The error text is optional: a null pointer must still give a plain refusal.
        EXPECT_FALSE(mesh.Build(c.surfaces, c.obstacles, c.settings, nullptr)) << c.name;
    }
}

TEST(NavMeshTest, AnUnbuiltMeshAnswersNothing) {
    const NavMesh mesh;
    // Filled beforehand so that the check below proves a failed search empties the vector.
    std::vector<glm::vec3> corners{{1, 2, 3}};
    EXPECT_FALSE(mesh.IsBuilt());
    EXPECT_FALSE(mesh.FindPath({0, 0, 0}, {1, 0, 1}, &corners));
    EXPECT_TRUE(corners.empty());
    EXPECT_FALSE(mesh.ClosestPoint({0, 0, 0}).has_value());
    EXPECT_FALSE(mesh.IsOnMesh({0, 0, 0}));
    EXPECT_TRUE(mesh.DebugTriangles().empty());
}

}  // namespace
}  // namespace host
