/*
 * Builds display meshes from simple shapes gathered in a MeshBuilder, with sizes and positions in
 * metres. The ghost methods hand a finished station mesh to Outline, which reads nothing but its
 * bounds, so a ghost follows its station when that is resized. The other pieces have their
 * measurements written out here. Nothing is cached: a call builds a new mesh.
 */
#include "host/render/meshes/construction_meshes.h"

#include "host/render/meshes/mesh_builder.h"
#include "host/render/meshes/mesh_palette.h"
#include "host/render/meshes/mesh_placement.h"
#include "host/render/meshes/station_meshes.h"

namespace host {

namespace {

using P = MeshPlacement;
namespace Pal = palette;

const glm::vec4 ghostEdge = Pal::Rgb(0xE8F3FF);
const glm::vec4 ghostPlate = Pal::Rgb(0xB9D4EE);
const glm::vec4 hazardYellow = Pal::hazardYellow;
const glm::vec4 hazardBlack = Pal::hazardBlack;
const glm::vec4 post = Pal::Rgb(0xE8693A);
const glm::vec4 board = Pal::Rgb(0xF4EEDF);
const glm::vec4 pole = Pal::Rgb(0xA9B2BC);
const glm::vec4 plank = Pal::Rgb(0xC58B4E);
const glm::vec4 ring = Pal::Rgb(0x3D8FE0);
const glm::vec4 ringRim = Pal::Rgb(0xFFFFFF);

// Thin bars along the twelve edges of the box `of` fills, and a plate on the floor inside it:
// drawn opaque, the outline reads as a plan of what will stand there.
MeshData Outline(const MeshData& of) {
    constexpr float bar = 0.05f;
    constexpr float plateLow = 0.02f;  // over floor markings, which lie below 0.02
    // The floor is taken as y = 0 whatever the mesh's own lowest point, so the frame reaches the
    // ground; size.y is therefore boundsMax.y.
    const glm::vec3 low(of.boundsMin.x, 0.0f, of.boundsMin.z);
    const glm::vec3 high = of.boundsMax;
    const glm::vec3 size = high - low;
    const glm::vec3 middle = (low + high) * 0.5f;
    MeshBuilder builder;
    // Uprights are moved in by half a bar to keep their outer faces flush with the box: with low.x
    // = -1 the centre is -0.975 and the bar covers -1 to -0.95.
    for (const float x : {low.x + bar * 0.5f, high.x - bar * 0.5f}) {
        for (const float z : {low.z + bar * 0.5f, high.z - bar * 0.5f}) {
            builder.Box(glm::vec3(bar, size.y, bar), P::At(x, middle.y, z), ghostEdge);
        }
    }
    // Horizontal bars stop a bar's width short at both ends, so they meet the uprights without
    // overlapping faces: a box 2 m wide gets bars 1.9 long. The box must be more than 0.1 across
    // in x and z, or these lengths drop to zero or below.
    for (const float y : {low.y + bar * 0.5f, high.y - bar * 0.5f}) {
        for (const float z : {low.z + bar * 0.5f, high.z - bar * 0.5f}) {
            builder.Box(glm::vec3(size.x - bar * 2, bar, bar), P::At(middle.x, y, z), ghostEdge);
        }
        for (const float x : {low.x + bar * 0.5f, high.x - bar * 0.5f}) {
            builder.Box(glm::vec3(bar, bar, size.z - bar * 2), P::At(x, y, middle.z), ghostEdge);
        }
    }
    // The plate lies from y = 0.020 to 0.028, lower than the tops of the bottom bars at 0.05, and
    // fills the space between them.
    builder.Box(glm::vec3(size.x - bar * 2, 0.008f, size.z - bar * 2),
                P::At(middle.x, plateLow + 0.004f, middle.z), ghostPlate);
    return builder.Build();
}

}  // namespace

MeshData ConstructionMeshes::GhostWorkTable() {
    return Outline(StationMeshes::WorkTable());
}

MeshData ConstructionMeshes::GhostConveyor() {
    return Outline(StationMeshes::Conveyor());
}

MeshData ConstructionMeshes::GhostSource() {
    return Outline(StationMeshes::SourceStone());
}

MeshData ConstructionMeshes::GhostCashDesk() {
    return Outline(StationMeshes::CashDesk());
}

MeshData ConstructionMeshes::SiteTape() {
    constexpr float length = 2.0f;
    constexpr float height = 0.85f;
    constexpr int stripes = 10;
    MeshBuilder builder;
    // A post at each end: where two runs meet, their posts are one.
    for (const float x : {0.0f, length}) {
        // A wider foot, 0.05 high, around the base of the post.
        builder.Frustum(8, 0.07f, 0.05f, 0.05f, P::At(x, 0.0f, 0.0f), hazardBlack);
        builder.Prism(8, 0.035f, height + 0.12f, P::At(x, 0.0f, 0.0f), post);
    }
    // Ten stripes of 0.2, centred at 0.1, 0.3 and so on to 1.9. The even count starts yellow and
    // ends black, so the pattern carries on into another run laid end to end.
    const float stripe = length / stripes;
    for (int i = 0; i < stripes; ++i) {
        const float x = stripe * (static_cast<float>(i) + 0.5f);
        builder.Box(glm::vec3(stripe, 0.14f, 0.014f), P::At(x, height, 0.0f),
                    i % 2 == 0 ? hazardYellow : hazardBlack);
    }
    return builder.Build();
}

MeshData ConstructionMeshes::SiteSign() {
    MeshBuilder builder;
    // The legs sit at z = 0.05, behind the board's middle, and cover z from 0.01 to 0.09; the
    // board's face at z = -0.03 stays clear of them.
    for (const float x : {-0.7f, 0.7f}) {
        builder.Box(glm::vec3(0.08f, 1.9f, 0.08f), P::At(x, 0.95f, 0.05f), plank);
    }
    builder.Box(glm::vec3(1.8f, 1.0f, 0.06f), P::At(0.0f, 1.25f, 0.0f), board);
    // A hazard band along the top says "building site" before the price is read.
    constexpr int stripes = 9;
    // Nine stripes, an odd count, give yellow at both ends. The band rests on the board's top edge
    // at 1.75 and reaches 1.91, just over the leg tops at 1.9.
    for (int i = 0; i < stripes; ++i) {
        const float x = -0.9f + 1.8f * (static_cast<float>(i) + 0.5f) / stripes;
        builder.Box(glm::vec3(1.8f / stripes, 0.16f, 0.07f), P::At(x, 1.83f, 0.0f),
                    i % 2 == 0 ? hazardYellow : hazardBlack);
    }
    return builder.Build();
}

MeshData ConstructionMeshes::Scaffold() {
    constexpr float half = 0.6f;
    constexpr float height = 3.8f;
    constexpr float tube = 0.06f;
    MeshBuilder builder;
    for (const float x : {-half, half}) {
        for (const float z : {-half, half}) {
            builder.Box(glm::vec3(tube, height, tube), P::At(x, height * 0.5f, z), pole);
        }
    }
    // The last level is lowered by half a tube, to 3.77, so that its tubes end flush with the
    // poles at 3.8.
    for (const float y : {1.3f, 2.6f, height - tube * 0.5f}) {
        for (const float z : {-half, half}) {
            builder.Box(glm::vec3(half * 2, tube, tube), P::At(0.0f, y, z), pole);
        }
        for (const float x : {-half, half}) {
            builder.Box(glm::vec3(tube, tube, half * 2), P::At(x, y, 0.0f), pole);
        }
        // The deck's underside is level with the tops of the tubes, and its width of 1.14 just
        // fits between the poles' inner faces.
        builder.Box(glm::vec3(half * 2 - tube, 0.05f, half * 1.4f),
                    P::At(0.0f, y + tube * 0.5f + 0.025f, 0.0f), plank);
    }
    return builder.Build();
}

MeshData ConstructionMeshes::PlayerRing() {
    MeshBuilder builder;
    // Above floor markings (below 0.02), so that it stays whole on a zone.
    builder.Tube(28, 0.6f, 0.6f, 0.015f, 0.09f, P::At(0.0f, 0.022f, 0.0f), ringRim);
    // Blue stands 0.005 higher than white, so it shows where the two overlap and white is left as
    // a rim outside radius 0.55.
    builder.Tube(28, 0.55f, 0.55f, 0.02f, 0.05f, P::At(0.0f, 0.022f, 0.0f), ring);
    return builder.Build();
}

}  // namespace host
