/*
 * Builds the station meshes out of simple solids, with y up and the floor at y = 0. Each builder
 * function fills a MeshBuilder of its own and returns the result, so no state passes between calls
 * and their order is free. The four sources start from one shared crate and pile goods on it, and
 * three of them reuse the item meshes for that. The conveyor is split in two, a fixed frame and a
 * set of ribs that can scroll, and both halves take their measures from the same constants.
 */
#include "game/look/station_meshes.h"

#include <array>
#include <cmath>
#include <vector>

#include <glm/gtc/constants.hpp>

#include "game/look/item_meshes.h"
#include "host/render/meshes/mesh_builder.h"
#include "host/render/meshes/mesh_palette.h"
#include "host/render/meshes/mesh_placement.h"

using host::MeshBuilder;
using host::MeshData;
using host::MeshPlacement;

namespace {

using P = MeshPlacement;
namespace Pal = host::palette;

// The outer size of the crate, centred on the origin in x and z. The heaps are placed with plain
// numbers that suit this size, such as the rocks at y = 0.72, so a change here does not carry over
// to them.
constexpr float crateHeight = 0.6f;
constexpr float crateWidth = 1.2f;
constexpr float crateDepth = 1.0f;

// Layers the parts by depth so that each stands out from the one behind. On the z sides the body
// ends at 0.46, the planks at 0.485 and the corner posts at the full 0.5. No two of these faces
// share a plane, which would make them flicker.
void AddCrate(MeshBuilder& builder, const glm::vec4& plaque) {
    builder.Box(glm::vec3(crateWidth - 0.08f, crateHeight - 0.04f, crateDepth - 0.08f),
                P::At(0.0f, crateHeight * 0.5f, 0.0f), Pal::crate);
    for (const float z : {-0.38f, 0.38f}) {
        builder.Box(glm::vec3(crateWidth - 0.04f, 0.04f, 0.12f), P::At(0.0f, 0.02f, z),
                    Pal::woodDark);
    }
    // Two rows of planks per side, covering y 0.06 to 0.26 and 0.34 to 0.54, with a gap of 0.08
    // between them where the body shows.
    for (const float y : {0.16f, 0.44f}) {
        for (const float side : {-1.0f, 1.0f}) {
            builder.Box(glm::vec3(crateWidth - 0.1f, 0.2f, 0.03f),
                        P::At(0.0f, y, side * (crateDepth * 0.5f - 0.03f)), Pal::woodLight);
            builder.Box(glm::vec3(0.03f, 0.2f, crateDepth - 0.1f),
                        P::At(side * (crateWidth * 0.5f - 0.03f), y, 0.0f), Pal::woodLight);
        }
    }
    for (const float x : {-1.0f, 1.0f}) {
        for (const float z : {-1.0f, 1.0f}) {
            builder.Box(glm::vec3(0.1f, crateHeight, 0.1f),
                        P::At(x * (crateWidth * 0.5f - 0.05f), crateHeight * 0.5f,
                              z * (crateDepth * 0.5f - 0.05f)),
                        Pal::woodDark);
        }
    }
    // Half the thickness of the rim boards is taken off, so their tops end level with the posts at
    // 0.6.
    const float rimY = crateHeight - 0.02f;
    for (const float side : {-1.0f, 1.0f}) {
        builder.Box(glm::vec3(crateWidth, 0.04f, 0.06f),
                    P::At(0.0f, rimY, side * (crateDepth * 0.5f - 0.03f)), Pal::woodDark);
        builder.Box(glm::vec3(0.06f, 0.04f, crateDepth),
                    P::At(side * (crateWidth * 0.5f - 0.03f), rimY, 0.0f), Pal::woodDark);
    }
    // Goes on the +z side, which makes that the front. Its back touches the plane of the posts at
    // z = 0.5 and its face is at 0.525, so the mesh reaches slightly past crateDepth here.
    builder.BevelBox(glm::vec3(0.34f, 0.2f, 0.025f), 0.008f,
                     P::At(0.0f, 0.3f, crateDepth * 0.5f + 0.0125f), plaque);
}

// Where the heap starts: just under the rim, so that the crate looks full.
constexpr float heapBase = crateHeight - 0.05f;

// The part common to the four sources. It returns finished mesh data instead of adding to the
// caller's builder, so each caller first appends it untransformed and then adds its own heap.
MeshData Source(const glm::vec4& plaque, const glm::vec4& fill) {
    MeshBuilder builder;
    AddCrate(builder, plaque);
    builder.Box(glm::vec3(crateWidth - 0.14f, 0.02f, crateDepth - 0.14f),
                P::At(0.0f, heapBase, 0.0f), fill);
    return builder.Build();
}

// One hand-placed piece of a heap: position in crate coordinates, turn in radians about the
// vertical axis, and a uniform scale.
struct Placed {
    glm::vec3 position;
    float turn;
    float scale;
};

}  // namespace

MeshData StationMeshes::SourceStone() {
    MeshBuilder builder;
    builder.Append(Source(Pal::stone, Pal::stoneDark), glm::mat4(1.0f));
    // One broad dark lump lies under the loose rocks, so the gaps between them show more stone.
    builder.Rock(glm::vec3(1.0f, 0.2f, 0.8f), 0.15f, 3u, P::At(0.0f, heapBase + 0.06f, 0.0f),
                 Pal::stoneDark);
    // Three rocks at the back, three at the front and a last one, at y = 0.85, on top in the
    // middle.
    const std::array<Placed, 7> rocks = {{{{-0.32f, 0.72f, -0.2f}, 0.3f, 1.0f},
                                          {{0.05f, 0.74f, -0.22f}, 1.4f, 1.1f},
                                          {{0.36f, 0.72f, -0.15f}, 2.2f, 0.95f},
                                          {{-0.28f, 0.71f, 0.2f}, 0.9f, 0.9f},
                                          {{0.08f, 0.72f, 0.18f}, 2.8f, 1.05f},
                                          {{0.38f, 0.7f, 0.22f}, 0.5f, 0.85f},
                                          {{-0.05f, 0.85f, -0.02f}, 1.9f, 1.0f}}};
    // The rocks take seeds 21 to 27, one each. The start is fixed, so every build passes the same
    // values.
    std::uint32_t seed = 21;
    for (const auto& rock : rocks) {
        builder.Rock(glm::vec3(0.3f, 0.17f, 0.25f) * rock.scale, 0.2f, seed++,
                     P::At(rock.position) * P::RotateY(rock.turn), Pal::stone);
    }
    return builder.Build();
}

// Stacks 9, 4 and 1 ingots. Layers are spaced by the height measured from the item mesh, so they
// keep touching if the ingot gets taller or flatter. This relies on the ingot standing on y = 0.
// The spacing in x and z is fixed and does not follow the mesh.
MeshData StationMeshes::SourceGold() {
    MeshBuilder builder;
    builder.Append(Source(Pal::gold, Pal::goldDark), glm::mat4(1.0f));
    const MeshData ingot = ItemMeshes::Gold();
    const float height = ingot.boundsMax.y - ingot.boundsMin.y;
    // A pyramid of ingots, each layer on the one below.
    for (const float x : {-0.33f, 0.0f, 0.33f}) {
        for (const float z : {-0.2f, 0.0f, 0.2f}) {
            builder.Append(ingot, P::At(x, heapBase, z));
        }
    }
    // Shifted by half the spacing below, 0.165 of 0.33 and 0.1 of 0.2, so each ingot rests across
    // four others.
    for (const float x : {-0.165f, 0.165f}) {
        for (const float z : {-0.1f, 0.1f}) {
            builder.Append(ingot, P::At(x, heapBase + height, z));
        }
    }
    builder.Append(ingot, P::At(0.0f, heapBase + 2.0f * height, 0.0f) * P::RotateY(0.2f));
    return builder.Build();
}

// Lays bars along x in layers of 4, 3 and 2 across z, with three bars end to end in each row: 27
// in all. Height and width come from the bounds of the item mesh, but the step of 0.33 along x is
// fixed.
MeshData StationMeshes::SourceSilver() {
    MeshBuilder builder;
    builder.Append(Source(Pal::silver, Pal::silverDark), glm::mat4(1.0f));
    const MeshData bar = ItemMeshes::Silver();
    const float height = bar.boundsMax.y - bar.boundsMin.y;
    const float width = bar.boundsMax.z - bar.boundsMin.z;
    // Bars nest into the grooves of the layer below, like stacked logs.
    for (int layer = 0; layer < 3; ++layer) {
        const int count = 4 - layer;
        // Less than a full height per layer: each one sinks 22% of a bar into the grooves beneath
        // it.
        const float y = heapBase + static_cast<float>(layer) * height * 0.78f;
        for (int i = 0; i < count; ++i) {
            // Centres the row on z = 0. Four bars sit at -1.5, -0.5, 0.5 and 1.5 widths and three
            // at -1, 0 and 1, so dropping one bar per layer is what moves the next layer over the
            // grooves.
            const float z = (static_cast<float>(i) - static_cast<float>(count - 1) * 0.5f) * width;
            for (const float x : {-0.33f, 0.0f, 0.33f}) {
                builder.Append(bar, P::At(x, y, z));
            }
        }
    }
    return builder.Build();
}

MeshData StationMeshes::SourceDiamond() {
    MeshBuilder builder;
    builder.Append(Source(Pal::diamondDeep, Pal::stoneDark), glm::mat4(1.0f));
    builder.Rock(glm::vec3(1.0f, 0.2f, 0.8f), 0.15f, 5u, P::At(0.0f, heapBase + 0.06f, 0.0f),
                 Pal::Shade(Pal::stoneDark, 0.9f));
    // Built once and appended six times with different transforms.
    const MeshData crystal = ItemMeshes::Diamond();
    const std::array<Placed, 6> crystals = {{{{-0.3f, 0.68f, -0.18f}, 0.2f, 0.9f},
                                             {{0.02f, 0.7f, -0.2f}, 0.9f, 1.1f},
                                             {{0.32f, 0.68f, -0.12f}, 0.4f, 0.85f},
                                             {{-0.22f, 0.69f, 0.2f}, 1.2f, 1.0f},
                                             {{0.18f, 0.68f, 0.2f}, 0.1f, 0.95f},
                                             {{-0.02f, 0.82f, 0.0f}, 0.6f, 1.0f}}};
    for (const auto& placed : crystals) {
        // Read from the right: scale, tilt, turn, then move, so each crystal tilts and turns about
        // its own origin. The tilt is derived from the turn: 0.1 gives -0.125 rad, 1.2 gives 0.15,
        // and the top crystal, with 0.6, stands upright.
        builder.Append(crystal, P::At(placed.position) * P::RotateY(placed.turn) *
                                    P::RotateX(0.25f * placed.turn - 0.15f) *
                                    P::Scale(glm::vec3(placed.scale)));
    }
    return builder.Build();
}

namespace {

// Shared by the frame and the ribs, which must agree for the scrolling to look seamless. Hoods
// cover z from 0.9 to 1.2 at both ends. The first rib spans -1.1 to -1.03, so it is wholly under
// its hood when the scroll starts over; a longer rib, a shorter belt or a later hoodStart eats
// into that margin.
constexpr float beltTop = 0.76f;
constexpr float beltHalfLength = 1.1f;
constexpr float ribPeriod = 0.3f;
constexpr float ribLength = 0.07f;
constexpr float hoodStart = 0.9f;
constexpr float frameHalfLength = 1.2f;
constexpr float railX = 0.41f;

}  // namespace

// The fixed part of the conveyor. The ribs are left out because they have to move separately, and
// the flat rubber bed stays here since sliding it would not show.
MeshData StationMeshes::Conveyor() {
    MeshBuilder builder;
    for (const float side : {-1.0f, 1.0f}) {
        builder.Box(glm::vec3(0.08f, 0.14f, 2.0f * frameHalfLength),
                    P::At(side * railX, 0.73f, 0.0f), Pal::machineTeal);
        builder.Box(glm::vec3(0.05f, 0.05f, 1.9f), P::At(side * railX, 0.2f, 0.0f), Pal::steel);
        for (const float z : {-0.95f, 0.95f}) {
            builder.Box(glm::vec3(0.07f, 0.66f, 0.07f), P::At(side * railX, 0.33f, z),
                        Pal::steelDark);
            builder.Box(glm::vec3(0.12f, 0.03f, 0.12f), P::At(side * railX, 0.015f, z),
                        Pal::steelDark);
        }
    }
    for (const float z : {-0.95f, 0.95f}) {
        builder.Box(glm::vec3(2.0f * railX, 0.05f, 0.05f), P::At(0.0f, 0.2f, z), Pal::steel);
    }
    // The bed's top is exactly beltTop, where the ribs rest, and its 0.74 width just fills the
    // space between the inner faces of the rails. Its ends, at z = 1.15 either way, are under the
    // hoods.
    builder.Box(glm::vec3(0.74f, 0.04f, 2.0f * beltHalfLength + 0.1f),
                P::At(0.0f, beltTop - 0.02f, 0.0f), Pal::rubber);
    // Prisms rise along +y from their base. This turns +y into +x, so a roller starts at x = -0.37
    // and runs 0.74 across to the other rail.
    const glm::mat4 acrossX = P::RotateZ(-glm::half_pi<float>());
    for (const float end : {-1.0f, 1.0f}) {
        builder.Prism(10, 0.06f, 0.74f,
                      P::At(-0.37f, beltTop - 0.06f, end * (frameHalfLength - 0.06f)) * acrossX,
                      Pal::steel);
        // The hoods hide both ends of the belt, where ribs come and go as it scrolls.
        const float hoodLength = frameHalfLength - hoodStart;
        // A solid block whose underside, at 0.765, is lower than the rib tops at 0.772, so ribs
        // slide into it and no slit is left to see through.
        builder.Box(glm::vec3(2.0f * railX + 0.08f, 0.09f, hoodLength),
                    P::At(0.0f, beltTop + 0.05f, end * (hoodStart + hoodLength * 0.5f)),
                    Pal::machineTeal);
        builder.Box(glm::vec3(2.0f * railX - 0.1f, 0.012f, 0.03f),
                    P::At(0.0f, beltTop + 0.096f, end * (hoodStart + 0.05f)), Pal::gold);
    }
    // Sits on the +x side near the -z end only, so the frame has a definite way round.
    builder.Box(glm::vec3(0.16f, 0.2f, 0.26f), P::At(railX + 0.1f, 0.55f, -0.7f),
                Pal::Shade(Pal::machineTeal, 0.8f));
    return builder.Build();
}

// With the present constants the ribs start at -1.1, -0.8, -0.5, -0.2, 0.1, 0.4 and 0.7; the next
// would be at 1.0 and ends the loop. Scrolling goes towards +z: at a full period the last rib
// spans 1.0 to 1.07, still short of the hood's end at 1.2.
MeshData StationMeshes::ConveyorBelt() {
    MeshBuilder builder;
    // Every rib that starts short of the far hood at rest is needed: shifted by up to a period
    // it ends under that hood, and the near hood covers the gap that opens behind the first.
    for (int i = 0;; ++i) {
        const float start = -beltHalfLength + ribPeriod * static_cast<float>(i);
        // The small tolerance keeps rounding from adding a needless rib when a start falls exactly
        // on hoodStart. This is the loop's only exit, so ribPeriod must stay positive.
        if (start >= hoodStart - 1e-4f) {
            break;
        }
        builder.Box(glm::vec3(0.7f, 0.012f, ribLength),
                    P::At(0.0f, beltTop + 0.006f, start + ribLength * 0.5f), Pal::rubberLight);
    }
    return builder.Build();
}

// The shift after which the rib pattern matches itself. It returns the constant that spaces the
// ribs, so the value given at registration cannot drift from the mesh.
float StationMeshes::BeltRibPeriod() {
    return ribPeriod;
}

MeshData StationMeshes::WorkTable() {
    MeshBuilder builder;
    constexpr float height = 1.0f;
    constexpr float topThickness = 0.08f;
    builder.BevelBox(glm::vec3(1.6f, topThickness, 0.9f), 0.02f,
                     P::At(0.0f, height - topThickness * 0.5f, 0.0f), Pal::woodLight);
    // Rests on the table top and rises 0.004 above it; level with the top, the two surfaces would
    // flicker.
    builder.Box(glm::vec3(1.2f, 0.004f, 0.6f), P::At(0.0f, height + 0.002f, 0.0f),
                Pal::Rgb(0x6F9E8C));
    builder.Box(glm::vec3(1.5f, 0.12f, 0.8f), P::At(0.0f, height - topThickness - 0.06f, 0.0f),
                Pal::wood);
    for (const float x : {-1.0f, 1.0f}) {
        for (const float z : {-1.0f, 1.0f}) {
            builder.Box(glm::vec3(0.09f, height - topThickness, 0.09f),
                        P::At(x * 0.7f, (height - topThickness) * 0.5f, z * 0.36f), Pal::woodDark);
        }
    }
    builder.Box(glm::vec3(1.44f, 0.04f, 0.72f), P::At(0.0f, 0.25f, 0.0f), Pal::wood);
    // Drawer fronts on the +z side: their backs touch the face of the apron at z = 0.4 and the
    // knobs stick out in front.
    for (const float x : {-0.38f, 0.38f}) {
        builder.Box(glm::vec3(0.5f, 0.09f, 0.02f), P::At(x, height - topThickness - 0.06f, 0.41f),
                    Pal::Shade(Pal::woodLight, 1.05f));
        builder.IcoSphere(0, 0.02f, P::At(x, height - topThickness - 0.06f, 0.43f), Pal::gold);
    }
    return builder.Build();
}

// The counter's top is at y = 1.0, and everything on it is placed from height. The customer's
// side, with the panels, is +z.
MeshData StationMeshes::CashDesk() {
    MeshBuilder builder;
    constexpr float height = 1.0f;
    builder.Box(glm::vec3(1.7f, 0.08f, 0.65f), P::At(0.0f, 0.04f, 0.0f), Pal::woodDark);
    builder.Box(glm::vec3(1.76f, 0.86f, 0.7f), P::At(0.0f, 0.08f + 0.43f, 0.0f), Pal::wood);
    for (const float x : {-0.42f, 0.42f}) {
        builder.BevelBox(glm::vec3(0.74f, 0.5f, 0.03f), 0.01f, P::At(x, 0.48f, 0.355f),
                         Pal::tileTerracotta);
    }
    builder.Box(glm::vec3(1.78f, 0.05f, 0.72f), P::At(0.0f, 0.86f, 0.0f), Pal::woodLight);
    builder.BevelBox(glm::vec3(1.86f, 0.06f, 0.8f), 0.015f, P::At(0.0f, height - 0.03f, 0.0f),
                     Pal::woodLight);
    // The till faces the seller, behind the counter (-z).
    constexpr float tillX = -0.5f;
    builder.BevelBox(glm::vec3(0.56f, 0.1f, 0.5f), 0.015f, P::At(tillX, height + 0.05f, 0.0f),
                     Pal::steelDark);
    builder.Box(glm::vec3(0.3f, 0.02f, 0.012f), P::At(tillX, height + 0.05f, 0.25f), Pal::steel);
    builder.TaperedBox(glm::vec2(0.52f, 0.46f), glm::vec2(0.48f, 0.28f), 0.14f,
                       P::At(tillX, height + 0.1f, 0.0f), Pal::machineTeal);
    // Keys in two rows of three, their centres just above the till's top at 1.24, so that they are
    // slightly sunk into it and leave no gap.
    for (int row = 0; row < 2; ++row) {
        for (int column = 0; column < 3; ++column) {
            builder.Box(glm::vec3(0.07f, 0.02f, 0.05f),
                        P::At(tillX - 0.1f + 0.1f * static_cast<float>(column), height + 0.245f,
                              -0.06f + 0.08f * static_cast<float>(row)),
                        Pal::wallTrim);
        }
    }
    builder.Prism(6, 0.025f, 0.14f, P::At(tillX, height + 0.24f, 0.1f), Pal::steelDark);
    // The tilt of 0.3 rad, about 17 degrees, turns the -z face upwards to the seller. The case and
    // both displays share this matrix, so they tilt as one. Each display is centred 0.021 from the
    // middle of a case 0.04 thick, which leaves it 0.003 proud of the surface.
    const glm::mat4 screen = P::At(tillX, height + 0.44f, 0.1f) * P::RotateX(0.3f);
    builder.BevelBox(glm::vec3(0.36f, 0.22f, 0.04f), 0.012f, screen, Pal::steelDark);
    builder.Box(glm::vec3(0.3f, 0.16f, 0.004f), screen * P::At(0.0f, 0.0f, -0.021f), Pal::screen);
    // The customer's side shows the total on a small display.
    builder.Box(glm::vec3(0.16f, 0.06f, 0.004f), screen * P::At(0.0f, 0.02f, 0.021f),
                Pal::Shade(Pal::screen, 0.8f));
    return builder.Build();
}

MeshData StationMeshes::Basket() {
    MeshBuilder builder;
    constexpr int sides = 10;
    constexpr float bottom = 0.3f;
    constexpr float top = 0.38f;
    constexpr float height = 0.55f;
    builder.Tube(sides, bottom, top, height, 0.04f, glm::mat4(1.0f), Pal::wicker);
    builder.Prism(sides, bottom - 0.02f, 0.04f, glm::mat4(1.0f), Pal::Shade(Pal::wicker, 0.8f));
    // The wall's radius at a given height, as it widens evenly from 0.3 to 0.38. The bands use it
    // at both their edges to follow the slope: the lower one runs from about 0.330 to 0.338,
    // including the 0.012 that lifts it off the wall.
    const auto radiusAt = [&](float y) { return bottom + (top - bottom) * y / height; };
    for (const float y : {0.12f, 0.36f}) {
        builder.Tube(sides, radiusAt(y) + 0.012f, radiusAt(y + 0.06f) + 0.012f, 0.06f, 0.03f,
                     P::At(0.0f, y, 0.0f), Pal::Shade(Pal::wicker, 0.78f));
    }
    // Has as many sides as the wall and is turned by half of one, 18 degrees for ten sides.
    builder.Torus(sides, 5, top - 0.01f, 0.03f,
                  P::At(0.0f, height, 0.0f) * P::RotateY(glm::pi<float>() / sides),
                  Pal::Shade(Pal::wicker, 0.9f));
    // A torus lies flat by default, as the rim does. The quarter turn about z stands it upright
    // against the wall, making a ring handle on each side.
    for (const float side : {-1.0f, 1.0f}) {
        builder.Torus(8, 4, 0.06f, 0.015f,
                      P::At(side * (radiusAt(0.45f) + 0.02f), 0.45f, 0.0f) *
                          P::RotateZ(glm::half_pi<float>()),
                      Pal::Shade(Pal::wicker, 0.78f));
    }
    return builder.Build();
}

// A pallet built from the floor up: boards to 0.025, blocks to 0.115, stringers to 0.135 and slats
// to 0.16. Each layer begins where the last one ends, with heights written out, so a change in one
// thickness means moving all the layers above.
MeshData StationMeshes::StartPack() {
    MeshBuilder builder;
    const std::array<float, 3> rows = {-0.44f, 0.0f, 0.44f};
    const std::array<float, 3> columns = {-0.53f, 0.0f, 0.53f};
    for (const float z : rows) {
        builder.Box(glm::vec3(1.2f, 0.025f, 0.12f), P::At(0.0f, 0.0125f, z), Pal::woodDark);
        for (const float x : columns) {
            builder.Box(glm::vec3(0.14f, 0.09f, 0.12f), P::At(x, 0.07f, z), Pal::wood);
        }
    }
    for (const float x : columns) {
        builder.Box(glm::vec3(0.14f, 0.02f, 1.0f), P::At(x, 0.125f, 0.0f), Pal::wood);
    }
    constexpr int slats = 7;
    for (int i = 0; i < slats; ++i) {
        // Spreads the slats evenly between two fixed ends. The outer edges land on 0.5, level with
        // the stringers, and gaps of about 0.04 remain; dividing by slats - 1 needs at least two
        // slats.
        const float z = -0.445f + 0.89f * static_cast<float>(i) / (slats - 1);
        builder.Box(glm::vec3(1.2f, 0.025f, 0.11f), P::At(0.0f, 0.1475f, z), Pal::woodLight);
    }
    builder.BevelBox(glm::vec3(0.3f, 0.07f, 0.02f), 0.006f, P::At(0.0f, 0.07f, 0.51f), Pal::money);
    return builder.Build();
}

MeshData StationMeshes::Shelf() {
    MeshBuilder builder;
    constexpr float width = 1.2f;
    constexpr float height = 2.0f;
    constexpr float depth = 0.4f;
    for (const float side : {-1.0f, 1.0f}) {
        builder.Box(glm::vec3(0.05f, height, depth),
                    P::At(side * (width * 0.5f - 0.025f), height * 0.5f, 0.0f), Pal::wood);
    }
    builder.Box(glm::vec3(width - 0.1f, height - 0.02f, 0.03f),
                P::At(0.0f, height * 0.5f, -depth * 0.5f + 0.015f), Pal::woodLight);
    // Centres of boards 0.04 thick, so things stand 0.02 higher, at 0.07, 0.57, 1.07 and 1.57. The
    // code below repeats those heights as plain numbers, which must move together with these. The
    // fifth board closes the top, level with height.
    const std::array<float, 5> boards = {0.05f, 0.55f, 1.05f, 1.55f, 1.98f};
    for (const float y : boards) {
        builder.Box(glm::vec3(width - 0.1f, 0.04f, depth - 0.02f), P::At(0.0f, y, 0.0f),
                    Pal::woodDark);
    }
    // Bottom shelf: jewelry boxes.
    const std::array<glm::vec4, 3> velvets = {Pal::velvetBlue, Pal::velvetRed, Pal::velvetPurple};
    for (int i = 0; i < 3; ++i) {
        const float x = -0.33f + 0.33f * static_cast<float>(i);
        builder.BevelBox(glm::vec3(0.22f, 0.14f, 0.2f), 0.015f, P::At(x, 0.07f + 0.07f, 0.02f),
                         velvets[i]);
        // A band 0.004 larger than the box in both directions, so it shows as a thin line around
        // it.
        builder.Box(glm::vec3(0.224f, 0.012f, 0.204f), P::At(x, 0.18f, 0.02f), Pal::gold);
    }
    // Middle shelf: jars of stones.
    const std::array<glm::vec4, 3> contents = {Pal::ruby, Pal::diamond, Pal::gold};
    for (int i = 0; i < 3; ++i) {
        const float x = -0.33f + 0.33f * static_cast<float>(i);
        const float base = 0.57f;
        builder.Prism(8, 0.08f, 0.16f, P::At(x, base, 0.0f), Pal::Rgb(0xE8F1F2));
        builder.Prism(8, 0.07f, 0.1f, P::At(x, base + 0.02f, 0.0f), contents[i]);
        builder.Prism(8, 0.085f, 0.04f, P::At(x, base + 0.16f, 0.0f), Pal::woodDark);
    }
    // Top shelves: folders and a small plant in a pot.
    const std::array<glm::vec4, 4> folders = {Pal::wallMint, Pal::awningRed, Pal::wallPeach,
                                              Pal::upgradePad};
    for (int i = 0; i < 4; ++i) {
        // Heights alternate between 0.32 and 0.29. Adding half of h to the shelf's height keeps
        // all the folders standing on it.
        const float h = 0.32f - 0.03f * static_cast<float>(i % 2);
        builder.Box(glm::vec3(0.07f, h, 0.26f),
                    P::At(-0.42f + 0.08f * static_cast<float>(i), 1.07f + h * 0.5f, 0.0f),
                    folders[i]);
    }
    builder.Frustum(8, 0.07f, 0.09f, 0.14f, P::At(0.3f, 1.57f, 0.0f), Pal::pot);
    // The foliage reaches down to 1.65, inside the pot whose top is at 1.71, and up to 1.91, clear
    // of the top board.
    builder.IcoSphere(1, 0.13f, P::At(0.3f, 1.78f, 0.0f), Pal::leaf);
    return builder.Build();
}

MeshData StationMeshes::Plant() {
    MeshBuilder builder;
    constexpr float potHeight = 0.42f;
    builder.Frustum(8, 0.18f, 0.24f, potHeight, glm::mat4(1.0f), Pal::pot);
    builder.Tube(8, 0.255f, 0.255f, 0.07f, 0.04f, P::At(0.0f, potHeight - 0.03f, 0.0f),
                 Pal::Shade(Pal::pot, 1.1f));
    builder.Prism(8, 0.225f, 0.02f, P::At(0.0f, potHeight - 0.03f, 0.0f), Pal::soil);
    builder.Prism(5, 0.02f, 0.3f, P::At(0.0f, potHeight - 0.02f, 0.0f), Pal::leafDark);
    constexpr int leaves = 7;
    for (int i = 0; i < leaves; ++i) {
        const float turn = glm::two_pi<float>() * static_cast<float>(i) / leaves + 0.3f;
        // Stepping by 3 modulo 7 visits 0, 3, 6, 2, 5, 1, 4, so neighbouring leaves lean
        // differently instead of rising in a spiral. The lean runs from 0.35 to about 0.69 rad. A
        // leaf count divisible by 3 would repeat values.
        const float lean = 0.35f + 0.4f * static_cast<float>((i * 3) % leaves) / leaves;
        // Read from the right: a unit sphere is flattened into a leaf 0.6 long, then lifted by
        // half of that so its lower tip is at the origin. Leaning and turning therefore pivot on
        // the tip, and all the leaves spring from one point at the top of the pot.
        const glm::mat4 leaf = P::At(0.0f, potHeight, 0.0f) * P::RotateY(turn) * P::RotateX(lean) *
                               P::At(0.0f, 0.3f, 0.0f) * P::Scale(glm::vec3(0.11f, 0.3f, 0.035f));
        builder.IcoSphere(0, 1.0f, leaf, i % 2 == 0 ? Pal::leaf : Pal::leafDark);
    }
    return builder.Build();
}
