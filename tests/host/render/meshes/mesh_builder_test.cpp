/*
 * Checks a triangle-mesh builder by measuring what it produces. A table pairs calls that add one
 * solid under a given transform with the volume it should enclose; the main test runs each row
 * under several placements, calls Build() and hands the MeshData to the shared structure and
 * volume helpers. The other tests cover seeded rocks, appending a finished mesh, degenerate input,
 * side limits and an empty builder. Each mesh comes from its own builder, filled before Build(),
 * so no geometry carries over between cases.
 */
#include "host/render/meshes/mesh_builder.h"

#include <cmath>
#include <functional>
#include <limits>
#include <string>
#include <vector>

#include <gtest/gtest.h>
#include <glm/gtc/constants.hpp>
#include <glm/gtc/matrix_transform.hpp>

#include "host/render/meshes/mesh_checks.h"

namespace host {
namespace {

using mesh_checks::ExpectWellFormed;
using mesh_checks::SignedVolume;

// Opaque, with channels of 0 or 1, so it meets the colour rules in ExpectWellFormed. Being at
// namespace scope, it and identity need no capture in the lambdas below.
const glm::vec4 red(1.0f, 0.0f, 0.0f, 1.0f);
const glm::mat4 identity(1.0f);

// Splits a regular polygon into one triangle per side, with radius measured to the corners. Six
// sides at radius 1 give 0.5 * 6 * sin(60 degrees), about 2.598.
double PolygonArea(int sides, float radius) {
    return 0.5 * sides * radius * radius * std::sin(glm::two_pi<double>() / sides);
}

// Uses the frustum rule height / 3 * (a + b + sqrt(a * b)). For 6 sides, radii 1 and 0.5 and
// height 2, the areas are about 2.598 and 0.650, giving about 3.03.
double FrustumVolume(int sides, float low, float high, float height) {
    const double a = PolygonArea(sides, low);
    const double b = PolygonArea(sides, high);
    return height / 3.0 * (a + b + std::sqrt(a * b));
}

struct ShapeCase {
    std::string name;
    // Takes the placement as an argument so that one row can be built under many transforms.
    std::function<void(MeshBuilder&, const glm::mat4&)> add;
    double volume;     // exact, or the volume of the smooth shape it approximates
    double tolerance;  // relative
};

std::vector<ShapeCase> Shapes() {
    // Crown, girdle and pavilion add up to 0.1, the full height used in the gem's expected volume
    // below. That figure is 0.055 times the outline area, and its 0.9 tolerance accepts about
    // 0.0055 to 0.1045 times, which covers both bounds, 0.01 and 0.1. Designated initialisers must
    // keep the order in which GemCut declares its fields.
    const MeshBuilder::GemCut gem{.sides = 8,
                                  .radius = 0.1f,
                                  .table = 0.5f,
                                  .crown = 0.03f,
                                  .girdle = 0.01f,
                                  .pavilion = 0.06f,
                                  .culet = 0.2f};
    // Shapes with flat faces have exact volumes and a tolerance of 1e-5. Spheres and the torus are
    // compared with the smooth solid, so they need room for the volume lost or gained by faceting.
    return {
        {"box",
         [](MeshBuilder& b, const glm::mat4& m) {
             b.Box({1, 2, 3}, m, red);
         },
         6.0, 1e-5},
        // Chamfering every edge of a unit cube by 0.1 leaves between the inner cube grown by
        // the bevel on each face and the full cube.
        {"bevel box",
         [](MeshBuilder& b, const glm::mat4& m) {
             b.BevelBox({1, 1, 1}, 0.1f, m, red);
         },
         0.95, 0.05},
        {"tapered box",
         [](MeshBuilder& b, const glm::mat4& m) {
             // End areas 4 and 1 have a geometric mean of 2, so the height of 3 gives 3 / 3 * (4 +
             // 1 + 2) = 7.
             b.TaperedBox({2, 2}, {1, 1}, 3, m, red);
         },
         3.0 / 3.0 * (4 + 1 + 2), 1e-5},
        {"frustum",
         [](MeshBuilder& b, const glm::mat4& m) { b.Frustum(6, 1.0f, 0.5f, 2.0f, m, red); },
         FrustumVolume(6, 1.0f, 0.5f, 2.0f), 1e-5},
        {"cone", [](MeshBuilder& b, const glm::mat4& m) { b.Cone(8, 1.0f, 3.0f, m, red); },
         PolygonArea(8, 1.0f), 1e-5},
        {"tube",
         [](MeshBuilder& b, const glm::mat4& m) { b.Tube(10, 1.0f, 1.0f, 1.0f, 0.25f, m, red); },
         PolygonArea(10, 1.0f) - PolygonArea(10, 0.75f), 1e-5},
        {"slab",
         [](MeshBuilder& b, const glm::mat4& m) {
             // A 2 by 1 outline drawn out from -0.5 to 0.5 encloses 2.
             b.Slab({{0, 0}, {2, 0}, {2, 1}, {0, 1}}, -0.5f, 0.5f, m, red);
         },
         2.0, 1e-5},
        {"icosphere", [](MeshBuilder& b, const glm::mat4& m) { b.IcoSphere(2, 1.0f, m, red); },
         4.0 / 3.0 * glm::pi<double>(), 0.05},
        {"uv sphere", [](MeshBuilder& b, const glm::mat4& m) { b.UvSphere(16, 8, 1.0f, m, red); },
         4.0 / 3.0 * glm::pi<double>(), 0.1},
        {"torus", [](MeshBuilder& b, const glm::mat4& m) { b.Torus(24, 12, 1.0f, 0.25f, m, red); },
         2.0 * glm::pi<double>() * glm::pi<double>() * 0.0625, 0.08},
        {"octahedron", [](MeshBuilder& b, const glm::mat4& m) { b.Octahedron(1.0f, 2.0f, m, red); },
         2.0 * 2.0 / 3.0, 1e-5},
        {"gem", [gem](MeshBuilder& b, const glm::mat4& m) { b.Gem(gem, m, red, red); },
         // Between the girdle prism alone and a cylinder round the whole stone.
         0.5 * (PolygonArea(8, 0.1f) * 0.01 + PolygonArea(8, 0.1f) * 0.1), 0.9},
        {"rock",
         [](MeshBuilder& b, const glm::mat4& m) {
             // The reference is a sphere of diameter 1, about 0.524. A tolerance of 0.35 accepts
             // roughly 0.34 to 0.71, leaving room for the jitter.
             b.Rock({1, 1, 1}, 0.2f, 7u, m, red);
         },
         4.0 / 3.0 * glm::pi<double>() * 0.125, 0.35},
    };
}

// Winding, closure and every face being present all show in the enclosed volume: an inside-out
// face subtracts, a missing one makes the figure depend on where it is measured from.
TEST(MeshBuilderTest, ShapesAreClosedAndFaceOutwards) {
    // All of these have a determinant of 1 or -1, so one expected volume serves for each
    // placement. Flipping both y and z is a half turn about x, so only the x flip reverses
    // handedness.
    const std::vector<glm::mat4> placements = {
        identity,
        glm::translate(identity, glm::vec3(3, -1, 2)) *
            glm::rotate(identity, 0.7f, glm::normalize(glm::vec3(1, 2, 3))),
        // Mirroring must not turn shapes inside out.
        glm::scale(identity, glm::vec3(-1, 1, 1)),
        glm::scale(identity, glm::vec3(1, -1, -1)) *
            glm::rotate(identity, 0.3f, glm::vec3(0, 1, 0)),
    };
    for (const auto& shape : Shapes()) {
        for (std::size_t p = 0; p < placements.size(); ++p) {
            SCOPED_TRACE(shape.name + " placement " + std::to_string(p));
            MeshBuilder builder;
            shape.add(builder, placements[p]);
            const MeshData mesh = builder.Build();
            // A fatal assertion in the helper returns from the helper alone, so the volume checks
            // below still run after one fails.
            ExpectWellFormed(mesh, shape.name);
            const double volume = SignedVolume(mesh);
            // The sign matters: a shape turned wholly inside out measures the negative of its
            // volume and fails.
            EXPECT_NEAR(volume, shape.volume, shape.volume * shape.tolerance);
            // Compared with the measured volume, not the expected one, so closure is held to 1e-4
            // even for shapes with a loose tolerance.
            EXPECT_NEAR(SignedVolume(mesh, glm::vec3(5, -7, 11)), volume, 1e-4 * shape.volume);
        }
    }
}

TEST(MeshBuilderTest, RockFitsItsSizeAndRepeatsForASeed) {
    MeshBuilder first;
    first.Rock({0.3f, 0.2f, 0.25f}, 0.2f, 42u, identity, red);
    MeshBuilder second;
    second.Rock({0.3f, 0.2f, 0.25f}, 0.2f, 42u, identity, red);
    MeshBuilder other;
    other.Rock({0.3f, 0.2f, 0.25f}, 0.2f, 43u, identity, red);
    const MeshData a = first.Build();
    const MeshData b = second.Build();
    const MeshData c = other.Build();
    for (int axis = 0; axis < 3; ++axis) {
        // Size means full extent centred on the origin: 0.3 across in x must span -0.15 to 0.15,
        // despite the jitter.
        EXPECT_NEAR(a.boundsMin[axis], -0.5f * glm::vec3(0.3f, 0.2f, 0.25f)[axis], 1e-5f);
        EXPECT_NEAR(a.boundsMax[axis], 0.5f * glm::vec3(0.3f, 0.2f, 0.25f)[axis], 1e-5f);
    }
    // Must be fatal, because the loop below indexes both meshes by the first one's count.
    ASSERT_EQ(a.vertices.size(), b.vertices.size());
    for (std::size_t i = 0; i < a.vertices.size(); ++i) {
        // Exact equality is intended: the same seed must repeat every position bit for bit, not
        // just closely.
        ASSERT_EQ(a.vertices[i].position, b.vertices[i].position);
    }
    bool differs = false;
    // Nothing here requires two seeds to give equal vertex counts, so only the shared range is
    // compared. One differing position is enough.
    for (std::size_t i = 0; i < std::min(a.vertices.size(), c.vertices.size()); ++i) {
        differs = differs || a.vertices[i].position != c.vertices[i].position;
    }
    EXPECT_TRUE(differs);
    // A stack needs something flat to rest on: some faces lie on the bottom.
    int flatBottom = 0;
    for (const auto& vertex : a.vertices) {
        // Counts vertices, not faces; a normal passes within about 2.6 degrees of straight down.
        // Three is what a single unshared triangle supplies.
        flatBottom += vertex.normal.y < -0.999f ? 1 : 0;
    }
    EXPECT_GE(flatBottom, 3);
}

TEST(MeshBuilderTest, AppendPlacesAnotherMeshAndKeepsItsNormalsTrue) {
    MeshBuilder part;
    part.Frustum(5, 0.5f, 0.2f, 1.0f, identity, red);
    const MeshData source = part.Build();
    // Scales first, then moves. The determinant is -2 * 0.5 * 1 = -1, so the source keeps its
    // volume but is mirrored, and uneven scaling tilts its sloping sides, so normals cannot simply
    // be copied.
    const glm::mat4 squash = glm::translate(identity, glm::vec3(1, 2, 3)) *
                             glm::scale(identity, glm::vec3(-2.0f, 0.5f, 1.0f));
    MeshBuilder whole;
    whole.Box({1, 1, 1}, identity, red).Append(source, squash);
    const MeshData mesh = whole.Build();
    ExpectWellFormed(mesh, "appended");
    // If the mirrored triangles kept their winding, the source's volume would be subtracted from
    // the box's 1.0 instead of added.
    EXPECT_NEAR(SignedVolume(mesh), 1.0 + SignedVolume(source) * 1.0, 1e-4);
    // The frustum's top at y = 1 is halved to 0.5 and then raised by 2.
    EXPECT_NEAR(mesh.boundsMax.y, 2.5f, 1e-5f);
}

TEST(MeshBuilderTest, AppendSkipsTrianglesThatPointPastTheVertices) {
    MeshData broken;
    broken.vertices = {
        {{0, 0, 0}, {0, 0, 1}, red}, {{1, 0, 0}, {0, 0, 1}, red}, {{0, 1, 0}, {0, 0, 1}, red}};
    // The first triangle is valid, the second reaches for vertex 7 of 3, and the last 5 is a
    // leftover that forms no triangle. Only the first may survive.
    broken.indices = {0, 1, 2, 0, 1, 7, 5};
    MeshBuilder builder;
    builder.Append(broken, identity);
    const MeshData mesh = builder.Build();
    EXPECT_EQ(mesh.indices, (std::vector<std::uint32_t>{0, 1, 2}));
}

// Odd sizes and counts from a careless recipe must give a usable mesh or nothing, never NaN
// normals or zero-area triangles.
TEST(MeshBuilderTest, DegenerateInputsLeaveNoBrokenTriangles) {
    const float nan = std::numeric_limits<float>::quiet_NaN();
    const float inf = std::numeric_limits<float>::infinity();
    const std::vector<std::pair<std::string, std::function<void(MeshBuilder&)>>> cases = {
        {"flat box",
         [](MeshBuilder& b) {
             b.Box({1, 0, 1}, identity, red);
         }},
        {"zero box",
         [](MeshBuilder& b) {
             b.BevelBox({0, 0, 0}, 0.5f, identity, red);
         }},
        {"huge bevel",
         [](MeshBuilder& b) {
             // The bevel is far beyond 0.5, half the cube's side, where opposite bevels would
             // meet.
             b.BevelBox({1, 1, 1}, 9.0f, identity, red);
         }},
        {"nan bevel",
         [nan](MeshBuilder& b) {
             b.BevelBox({1, 1, 1}, nan, identity, red);
         }},
        {"no sides", [](MeshBuilder& b) { b.Prism(0, 1.0f, 1.0f, identity, red); }},
        {"negative sides", [](MeshBuilder& b) { b.Cone(-4, 1.0f, 1.0f, identity, red); }},
        {"million sides", [](MeshBuilder& b) { b.Prism(1000000, 1.0f, 1.0f, identity, red); }},
        {"pointed both ends",
         [](MeshBuilder& b) { b.Frustum(6, 0.0f, 0.0f, 1.0f, identity, red); }},
        {"flat frustum", [](MeshBuilder& b) { b.Frustum(6, 1.0f, 1.0f, 0.0f, identity, red); }},
        {"thick tube", [](MeshBuilder& b) { b.Tube(6, 1.0f, 1.0f, 1.0f, 5.0f, identity, red); }},
        {"line slab",
         [](MeshBuilder& b) {
             b.Slab({{0, 0}, {1, 0}}, 0.0f, 1.0f, identity, red);
         }},
        {"collinear slab",
         [](MeshBuilder& b) {
             // Has enough points for a polygon, unlike the line slab, but encloses no area.
             b.Slab({{0, 0}, {1, 0}, {2, 0}}, 0.0f, 1.0f, identity, red);
         }},
        {"fat torus", [](MeshBuilder& b) { b.Torus(8, 6, 0.1f, 0.5f, identity, red); }},
        {"pointed gem",
         [](MeshBuilder& b) {
             // Fields not named here take their defaults from GemCut.
             b.Gem({.sides = 6, .girdle = 0.0f, .culet = 0.0f}, identity, red, red);
         }},
        {"nan transform",
         [nan](MeshBuilder& b) {
             b.Box({1, 1, 1}, glm::mat4(nan), red);
         }},
        {"infinite size",
         [inf](MeshBuilder& b) {
             b.Box({inf, 1, 1}, identity, red);
         }},
        {"collapsed transform",
         [](MeshBuilder& b) {
             // Flattening y leaves a matrix with no inverse, so normals derived through one would
             // not be finite.
             b.IcoSphere(1, 1.0f, glm::scale(identity, {1, 0, 1}), red);
         }},
        {"nan jitter",
         [nan](MeshBuilder& b) {
             b.Rock({1, 1, 1}, nan, 1u, identity, red);
         }},
        {"two-point polygon",
         [](MeshBuilder& b) {
             b.Polygon({{0, 0, 0}, {1, 0, 0}}, red);
         }},
    };
    // ExpectWellFormed is too strict here, since it rejects empty meshes and ones without
    // thickness. An empty result passes, as both inner loops then have nothing to visit.
    for (const auto& [name, add] : cases) {
        SCOPED_TRACE(name);
        MeshBuilder builder;
        add(builder);
        const MeshData mesh = builder.Build();
        ASSERT_EQ(mesh.indices.size() % 3, 0u);
        for (const auto& vertex : mesh.vertices) {
            ASSERT_TRUE(std::isfinite(vertex.position.x) && std::isfinite(vertex.position.y) &&
                        std::isfinite(vertex.position.z));
            // A NaN length fails as well, because no comparison with NaN holds.
            ASSERT_NEAR(glm::length(vertex.normal), 1.0f, 1e-4f);
        }
        for (std::size_t i = 0; i < mesh.indices.size(); i += 3) {
            const glm::vec3 a = mesh.vertices[mesh.indices[i]].position;
            const glm::vec3 b = mesh.vertices[mesh.indices[i + 1]].position;
            const glm::vec3 c = mesh.vertices[mesh.indices[i + 2]].position;
            // The cross product's length is twice the triangle's area, so repeated or collinear
            // corners give zero.
            ASSERT_GT(glm::length(glm::cross(b - a, c - a)), 0.0f);
        }
    }
}

// A prism of n sides has 2n side triangles and n - 2 in each of its two caps. One side is raised
// to 3, giving 6 + 2 = 8; a million is cut to 256, giving 512 + 508 = 1020.
TEST(MeshBuilderTest, SidesAreClampedToALowPolyRange) {
    MeshBuilder few;
    few.Prism(1, 1.0f, 1.0f, identity, red);
    EXPECT_EQ(few.TriangleCount(), 3u * 2u + 2u);  // a triangle prism
    MeshBuilder many;
    many.Prism(1000000, 1.0f, 1.0f, identity, red);
    EXPECT_EQ(many.TriangleCount(), 256u * 2u + 2u * 254u);
}

// With no vertices to measure, bounds must come out as zero rather than as leftover starting
// values of a min and max search.
TEST(MeshBuilderTest, EmptyBuilderHasNoVerticesAndZeroBounds) {
    const MeshData mesh = MeshBuilder().Build();
    EXPECT_TRUE(mesh.vertices.empty());
    EXPECT_TRUE(mesh.indices.empty());
    EXPECT_EQ(mesh.boundsMin, glm::vec3(0.0f));
    EXPECT_EQ(mesh.boundsMax, glm::vec3(0.0f));
}

}  // namespace
}  // namespace host
