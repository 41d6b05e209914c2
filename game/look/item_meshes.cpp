#include "game/look/item_meshes.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include <glm/gtc/constants.hpp>

#include "host/render/meshes/mesh_builder.h"
#include "host/render/meshes/mesh_palette.h"
#include "host/render/meshes/mesh_placement.h"

using host::MeshBuilder;
using host::MeshData;
using host::MeshPlacement;
using host::MeshVertex;

namespace {

using P = MeshPlacement;
namespace Pal = host::palette;

// A flat strip across x in the plane z = `z`, facing away from the middle.
void SideQuad(MeshBuilder& builder, float halfWidth, float bottom, float top, float z,
              const glm::vec4& color) {
    std::vector<glm::vec3> corners = {
        {-halfWidth, bottom, z}, {halfWidth, bottom, z}, {halfWidth, top, z}, {-halfWidth, top, z}};
    if (z < 0.0f) {
        std::reverse(corners.begin(), corners.end());
    }
    builder.Polygon(corners, color);
}

// A flat regular polygon lying at `centre`, facing up.
std::vector<glm::vec3> TopDisc(int sides, float radius, const glm::vec3& centre) {
    std::vector<glm::vec3> corners;
    for (int i = sides; i > 0; --i) {
        const float angle =
            glm::two_pi<float>() * static_cast<float>(i) / static_cast<float>(sides);
        corners.push_back(centre +
                          glm::vec3(radius * std::cos(angle), 0.0f, radius * std::sin(angle)));
    }
    return corners;
}

constexpr float quarterTurn = glm::half_pi<float>();

enum class Stone { Ruby, Diamond };

MeshBuilder::GemCut StepCut(float radius) {
    return {.sides = 8,
            .radius = radius,
            .table = 0.62f,
            .crown = radius * 0.35f,
            .girdle = radius * 0.12f,
            .pavilion = radius * 0.55f,
            .culet = 0.0f};
}

MeshBuilder::GemCut BrilliantCut(float radius) {
    return {.sides = 10,
            .radius = radius,
            .table = 0.52f,
            .crown = radius * 0.38f,
            .girdle = radius * 0.1f,
            .pavilion = radius * 0.8f,
            .culet = 0.0f};
}

// A small stone set into a piece; `at` puts its culet where the setting is.
void AddSetStone(MeshBuilder& builder, Stone stone, float radius, const glm::mat4& at) {
    if (stone == Stone::Ruby) {
        builder.Gem(StepCut(radius), at, Pal::ruby, Pal::rubyDark);
    } else {
        builder.Gem(BrilliantCut(radius), at, Pal::diamond, Pal::diamondLight);
    }
}

// A presentation tray with a satin insert; returns the height of the insert's top.
float AddTray(MeshBuilder& builder, const glm::vec3& size, const glm::vec4& velvet, bool goldTrim) {
    builder.BevelBox(size, 0.012f, P::At(0.0f, size.y * 0.5f, 0.0f), velvet);
    const glm::vec3 insert(size.x - 0.04f, 0.012f, size.z - 0.04f);
    builder.BevelBox(insert, 0.004f, P::At(0.0f, size.y, 0.0f), Pal::satin);
    if (goldTrim) {
        builder.Box(glm::vec3(size.x + 0.004f, 0.01f, size.z + 0.004f),
                    P::At(0.0f, size.y * 0.55f, 0.0f), Pal::gold);
    }
    return size.y + insert.y * 0.5f;
}

// A ring standing upright in the xy plane; `centre` is the middle of the band.
void AddUprightRing(MeshBuilder& builder, const glm::vec3& centre, float major, float minor) {
    builder.Torus(16, 6, major, minor, P::At(centre) * P::RotateX(quarterTurn), Pal::gold);
}

// The ring box: a velvet base with a satin cushion and an open lid behind.
void AddRingBox(MeshBuilder& builder, const glm::vec4& velvet, bool goldTrim) {
    builder.BevelBox(glm::vec3(0.24f, 0.09f, 0.2f), 0.015f, P::At(0.0f, 0.045f, 0.0f), velvet);
    builder.BevelBox(glm::vec3(0.2f, 0.03f, 0.15f), 0.01f, P::At(0.0f, 0.1f, 0.0f), Pal::satin);
    builder.Box(glm::vec3(0.035f, 0.004f, 0.13f), P::At(0.0f, 0.116f, 0.0f),
                Pal::Shade(Pal::satin, 0.75f));
    const glm::mat4 lid = P::At(0.0f, 0.09f, -0.1f) * P::RotateX(-0.3f);
    builder.BevelBox(glm::vec3(0.24f, 0.15f, 0.03f), 0.01f, lid * P::At(0.0f, 0.075f, -0.015f),
                     velvet);
    builder.Box(glm::vec3(0.2f, 0.12f, 0.006f), lid * P::At(0.0f, 0.075f, 0.001f), Pal::satin);
    if (goldTrim) {
        builder.Box(glm::vec3(0.244f, 0.01f, 0.204f), P::At(0.0f, 0.07f, 0.0f), Pal::gold);
        builder.Box(glm::vec3(0.244f, 0.01f, 0.034f), lid * P::At(0.0f, 0.14f, -0.015f), Pal::gold);
    }
}

// A ring lying flat with an empty cup for its stone at the front.
void AddFlatRing(MeshBuilder& builder) {
    constexpr float major = 0.1f;
    constexpr float minor = 0.028f;
    builder.Torus(18, 6, major, minor, P::At(0.0f, minor, 0.0f), Pal::gold);
    const glm::mat4 cup = P::At(0.0f, minor, major + minor * 0.6f) * P::RotateX(quarterTurn);
    builder.Tube(8, 0.024f, 0.028f, 0.035f, 0.007f, cup, Pal::goldDark);
    builder.Prism(8, 0.018f, 0.01f, cup, Pal::Shade(Pal::goldDark, 0.8f));
}

// The flat teardrop of an earring, tip towards -z, lying on y = 0; the stone's seat is at the
// round end, at (0, plateTop, 0).
std::vector<glm::vec2> TeardropOutline(float radius, float tipDistance) {
    std::vector<glm::vec2> outline;
    // From just past one tangent point round the front to just before the other, then the tip.
    const float from = glm::radians(-30.0f);
    const float to = glm::radians(210.0f);
    constexpr int steps = 8;
    for (int i = 0; i <= steps; ++i) {
        const float angle = from + (to - from) * static_cast<float>(i) / steps;
        outline.emplace_back(radius * std::cos(angle), radius * std::sin(angle));
    }
    outline.emplace_back(0.0f, -tipDistance);
    return outline;
}

constexpr float earringPlate = 0.018f;

void AddEarring(MeshBuilder& builder, const glm::mat4& at, const glm::vec4& metal) {
    builder.Slab(TeardropOutline(0.04f, 0.075f), 0.0f, earringPlate, at, metal);
    builder.Prism(8, 0.026f, 0.005f, at * P::At(0.0f, earringPlate, 0.0f), Pal::silverDark);
    builder.Torus(10, 4, 0.016f, 0.005f,
                  at * P::At(0.0f, 0.021f, -0.085f) * P::RotateZ(quarterTurn), metal);
}

constexpr float crownBand = 0.08f;
constexpr float crownRadius = 0.125f;
constexpr int crownSides = 8;

// The crown is turned by half a side so that a flat of its band faces +z, where the
// centre stone goes.
glm::mat4 CrownFrame(const glm::mat4& at) {
    return at * P::RotateY(glm::pi<float>() / static_cast<float>(crownSides));
}

void AddCrown(MeshBuilder& builder, const glm::mat4& at, bool jewelled) {
    const glm::mat4 frame = CrownFrame(at);
    builder.Tube(crownSides, 0.115f, crownRadius, crownBand, 0.012f, frame, Pal::gold);
    builder.Tube(crownSides, 0.118f, 0.12f, 0.022f, 0.014f, frame, Pal::goldDark);
    const float step = glm::two_pi<float>() / static_cast<float>(crownSides);
    for (int i = 0; i < crownSides; ++i) {
        const float angle = step * static_cast<float>(i);
        const glm::vec3 corner(crownRadius * std::cos(angle), crownBand,
                               crownRadius * std::sin(angle));
        builder.Cone(4, 0.03f, 0.065f, frame * P::At(corner) * P::RotateY(-angle), Pal::gold);
        const glm::mat4 tip = frame * P::At(corner + glm::vec3(0.0f, 0.065f, 0.0f));
        if (jewelled) {
            builder.Octahedron(0.014f, 0.03f, tip * P::At(0.0f, -0.008f, 0.0f), Pal::diamond);
        } else {
            builder.IcoSphere(0, 0.012f, tip, Pal::goldLight);
        }
    }
    if (!jewelled) {
        return;
    }
    // Stones sit on the middles of the band's flats, looking outwards.
    const float apothem = crownRadius * std::cos(step * 0.5f) - 0.004f;
    for (int i = 0; i < crownSides; i += 2) {
        const float angle = step * (static_cast<float>(i) + 2.5f);
        const glm::vec3 seat(apothem * std::cos(angle), crownBand * 0.5f,
                             apothem * std::sin(angle));
        const glm::mat4 outward =
            frame * P::At(seat) * P::RotateY(quarterTurn - angle) * P::RotateX(quarterTurn);
        const bool front = i == 0;
        AddSetStone(builder, front ? Stone::Diamond : Stone::Ruby, front ? 0.032f : 0.022f,
                    outward);
    }
}

constexpr float beadRadius = 0.016f;

// A chain of beads round an oval with a pendant plate at the front; returns the plate's top.
float AddNecklace(MeshBuilder& builder, float base) {
    constexpr int beads = 18;
    for (int i = 0; i < beads; ++i) {
        const float angle = glm::two_pi<float>() * static_cast<float>(i) / beads;
        // The front of the oval is where the pendant hangs.
        if (std::abs(angle - quarterTurn) < 0.3f) {
            continue;
        }
        builder.IcoSphere(
            0, beadRadius,
            P::At(0.12f * std::cos(angle), base + beadRadius, -0.015f + 0.095f * std::sin(angle)),
            i % 2 == 0 ? Pal::silver : Pal::silverLight);
    }
    const std::vector<glm::vec2> plate = {{-0.05f, -0.015f}, {0.05f, -0.015f}, {0.055f, 0.01f},
                                          {0.025f, 0.04f},   {-0.025f, 0.04f}, {-0.055f, 0.01f}};
    constexpr float plateHeight = 0.016f;
    builder.Slab(plate, base, base + plateHeight, P::At(0.0f, 0.0f, 0.075f), Pal::silver);
    return base + plateHeight;
}

}  // namespace

MeshData ItemMeshes::Stone() {
    MeshBuilder builder;
    builder.Rock(glm::vec3(0.3f, 0.17f, 0.25f), 0.2f, 11u, P::At(0.0f, 0.085f, 0.0f), Pal::stone);
    return builder.Build();
}

MeshData ItemMeshes::Gold() {
    MeshBuilder builder;
    builder.TaperedBox(glm::vec2(0.3f, 0.16f), glm::vec2(0.24f, 0.1f), 0.11f, glm::mat4(1.0f),
                       Pal::gold);
    // The assay stamp on top tells an ingot from a plain yellow block at a glance.
    builder.TaperedBox(glm::vec2(0.12f, 0.05f), glm::vec2(0.11f, 0.04f), 0.006f,
                       P::At(0.0f, 0.11f, 0.0f), Pal::goldLight);
    return builder.Build();
}

MeshData ItemMeshes::Silver() {
    MeshBuilder builder;
    constexpr float radius = 0.08f;
    const float halfHeight = radius * std::cos(glm::radians(30.0f));
    // A hexagonal bar along x, turned so that a flat lies on the floor.
    const glm::mat4 bar = P::At(-0.15f, halfHeight, 0.0f) * P::RotateZ(-quarterTurn) *
                          P::RotateY(glm::radians(30.0f));
    builder.Prism(6, radius, 0.3f, bar, Pal::silver);
    builder.Box(glm::vec3(0.1f, 0.006f, 0.05f), P::At(0.0f, 2.0f * halfHeight, 0.0f),
                Pal::silverLight);
    return builder.Build();
}

MeshData ItemMeshes::Diamond() {
    MeshBuilder builder;
    // A rough diamond grows as an octahedron; cut flat at both ends so that it stacks.
    const MeshBuilder::GemCut crystal{.sides = 4,
                                      .radius = 0.15f,
                                      .table = 0.32f,
                                      .crown = 0.09f,
                                      .girdle = 0.0f,
                                      .pavilion = 0.09f,
                                      .culet = 0.32f};
    builder.Gem(crystal, P::RotateY(glm::radians(45.0f)), Pal::Shade(Pal::diamond, 0.95f),
                Pal::diamondDeep);
    return builder.Build();
}

MeshData ItemMeshes::CutStone() {
    MeshBuilder builder;
    MeshBuilder::GemCut cut = StepCut(0.14f);
    // Polished flat underneath so that it lies on its back in a stack.
    cut.culet = 0.45f;
    cut.pavilion = 0.05f;
    builder.Gem(cut, glm::mat4(1.0f), Pal::ruby, Pal::rubyDark);
    return builder.Build();
}

MeshData ItemMeshes::CutDiamond() {
    MeshBuilder builder;
    MeshBuilder::GemCut cut = BrilliantCut(0.14f);
    cut.culet = 0.22f;
    cut.pavilion = 0.09f;
    builder.Gem(cut, glm::mat4(1.0f), Pal::diamond, Pal::diamondLight);
    return builder.Build();
}

MeshData ItemMeshes::RingBase() {
    MeshBuilder builder;
    AddFlatRing(builder);
    return builder.Build();
}

MeshData ItemMeshes::EarringsBase() {
    MeshBuilder builder;
    for (const float side : {-1.0f, 1.0f}) {
        AddEarring(builder, P::At(side * 0.065f, 0.0f, 0.02f), Pal::silver);
    }
    return builder.Build();
}

MeshData ItemMeshes::CrownBase() {
    MeshBuilder builder;
    AddCrown(builder, glm::mat4(1.0f), false);
    return builder.Build();
}

MeshData ItemMeshes::NecklaceBase() {
    MeshBuilder builder;
    const float top = AddNecklace(builder, 0.0f);
    for (const float side : {-1.0f, 1.0f}) {
        builder.Prism(8, 0.017f, 0.004f, P::At(side * 0.024f, top, 0.085f), Pal::silverDark);
    }
    return builder.Build();
}

MeshData ItemMeshes::RingJewelry() {
    MeshBuilder builder;
    AddRingBox(builder, Pal::velvetBlue, false);
    constexpr float major = 0.055f;
    constexpr float minor = 0.015f;
    const glm::vec3 centre(0.0f, 0.15f, 0.0f);
    AddUprightRing(builder, centre, major, minor);
    const float seat = centre.y + major + minor - 0.004f;
    builder.Frustum(8, 0.014f, 0.022f, 0.014f, P::At(0.0f, seat - 0.006f, 0.0f), Pal::goldDark);
    AddSetStone(builder, Stone::Ruby, 0.032f, P::At(0.0f, seat, 0.0f));
    return builder.Build();
}

MeshData ItemMeshes::RingJewelryDiamond() {
    MeshBuilder builder;
    AddRingBox(builder, Pal::velvetPurple, true);
    constexpr float major = 0.055f;
    constexpr float minor = 0.016f;
    const glm::vec3 centre(0.0f, 0.15f, 0.0f);
    AddUprightRing(builder, centre, major, minor);
    const float seat = centre.y + major + minor - 0.004f;
    builder.Frustum(8, 0.016f, 0.028f, 0.016f, P::At(0.0f, seat - 0.008f, 0.0f), Pal::goldLight);
    AddSetStone(builder, Stone::Diamond, 0.042f, P::At(0.0f, seat, 0.0f));
    // Side stones on the shoulders of the band, tilted outwards with it.
    for (const float side : {-1.0f, 1.0f}) {
        const float angle = glm::radians(38.0f);
        const glm::vec3 shoulder(side * (major + minor) * std::sin(angle),
                                 centre.y + (major + minor) * std::cos(angle) - 0.004f, 0.0f);
        AddSetStone(builder, Stone::Diamond, 0.018f, P::At(shoulder) * P::RotateZ(-side * angle));
    }
    return builder.Build();
}

MeshData ItemMeshes::EarringsJewelry() {
    MeshBuilder builder;
    const float top = AddTray(builder, glm::vec3(0.28f, 0.035f, 0.2f), Pal::velvetBlue, false);
    for (const float side : {-1.0f, 1.0f}) {
        const glm::mat4 at = P::At(side * 0.065f, top, 0.02f);
        AddEarring(builder, at, Pal::silver);
        AddSetStone(builder, Stone::Ruby, 0.026f, at * P::At(0.0f, earringPlate + 0.002f, 0.0f));
    }
    return builder.Build();
}

MeshData ItemMeshes::EarringsJewelryDiamond() {
    MeshBuilder builder;
    const float top = AddTray(builder, glm::vec3(0.28f, 0.035f, 0.2f), Pal::velvetPurple, true);
    for (const float side : {-1.0f, 1.0f}) {
        const glm::mat4 at = P::At(side * 0.065f, top, 0.02f);
        AddEarring(builder, at, Pal::silverLight);
        AddSetStone(builder, Stone::Diamond, 0.032f, at * P::At(0.0f, earringPlate + 0.002f, 0.0f));
        // A small drop stone at the hook makes the richer pair read as richer.
        AddSetStone(builder, Stone::Diamond, 0.013f, at * P::At(0.0f, earringPlate, -0.05f));
    }
    return builder.Build();
}

MeshData ItemMeshes::CrownJewelry() {
    MeshBuilder builder;
    constexpr float cushion = 0.07f;
    builder.BevelBox(glm::vec3(0.32f, cushion, 0.32f), 0.025f, P::At(0.0f, cushion * 0.5f, 0.0f),
                     Pal::velvetRed);
    for (const float x : {-1.0f, 1.0f}) {
        for (const float z : {-1.0f, 1.0f}) {
            builder.IcoSphere(0, 0.018f, P::At(x * 0.155f, cushion * 0.5f, z * 0.155f), Pal::gold);
        }
    }
    AddCrown(builder, P::At(0.0f, cushion - 0.012f, 0.0f), true);
    return builder.Build();
}

MeshData ItemMeshes::NecklaceJewelry() {
    MeshBuilder builder;
    const float tray = AddTray(builder, glm::vec3(0.32f, 0.035f, 0.28f), Pal::velvetPurple, false);
    const float top = AddNecklace(builder, tray);
    for (const float side : {-1.0f, 1.0f}) {
        AddSetStone(builder, Stone::Diamond, 0.02f, P::At(side * 0.024f, top, 0.085f));
    }
    return builder.Build();
}

MeshData ItemMeshes::Money() {
    // Bundles lie in piles of dozens a few pixels wide, so only what shows from outside is
    // built: trims and seals are the faces that stand out of the bundle, not whole boxes
    // buried in it (a pile of those cost more to draw than the rest of the hall).
    MeshBuilder builder;
    const glm::vec3 size(0.3f, 0.07f, 0.16f);
    builder.Box(size, P::At(0.0f, size.y * 0.5f, 0.0f), Pal::money);
    const float front = size.z * 0.5f;
    // Pale lines along the sides are the edges of the bills in the bundle.
    const float line = (size.x - 0.01f) * 0.5f;
    for (const float y : {0.022f, 0.046f}) {
        for (const float side : {-1.0f, 1.0f}) {
            SideQuad(builder, line, y - 0.002f, y + 0.002f, side * (front + 0.001f),
                     Pal::Shade(Pal::money, 1.25f));
        }
    }
    for (const float x : {-0.095f, 0.095f}) {
        builder.Polygon(TopDisc(8, 0.032f, glm::vec3(x, size.y + 0.003f, 0.0f)), Pal::moneyDark);
    }
    const float band = size.y + 0.002f;
    const float bandFront = front + 0.002f;
    builder.Polygon({{-0.025f, band, bandFront},
                     {0.025f, band, bandFront},
                     {0.025f, band, -bandFront},
                     {-0.025f, band, -bandFront}},
                    Pal::moneyBand);
    for (const float side : {-1.0f, 1.0f}) {
        SideQuad(builder, 0.025f, 0.0f, band, side * bandFront, Pal::moneyBand);
    }
    return builder.Build();
}

MeshData ItemMeshes::MoneyCovered() {
    // Bundles in a pile lie a few millimetres apart. The camera sees into that gap as far as the
    // top's front edge (the box's top and the band over it stay), never as far in as the seals.
    const MeshData whole = Money();
    constexpr float sealHeight = 0.073f;
    MeshData covered;
    covered.vertices = whole.vertices;
    covered.boundsMin = whole.boundsMin;
    covered.boundsMax = whole.boundsMax;
    for (std::size_t i = 0; i + 2 < whole.indices.size(); i += 3) {
        const MeshVertex& a = whole.vertices[whole.indices[i]];
        const MeshVertex& b = whole.vertices[whole.indices[i + 1]];
        const MeshVertex& c = whole.vertices[whole.indices[i + 2]];
        const float low = std::min({a.position.y, b.position.y, c.position.y});
        if (a.normal.y > 0.99f && low >= sealHeight - 0.0005f) {
            continue;
        }
        covered.indices.insert(covered.indices.end(), whole.indices.begin() + i,
                               whole.indices.begin() + i + 3);
    }
    return covered;
}
