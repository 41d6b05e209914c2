#include "game/look/construction_meshes.h"

#include "host/render/meshes/mesh_builder.h"
#include "host/render/meshes/mesh_palette.h"
#include "host/render/meshes/mesh_placement.h"

using host::MeshBuilder;
using host::MeshData;
using host::MeshPlacement;

namespace {

using P = MeshPlacement;
namespace Pal = host::palette;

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

}  // namespace

MeshData ConstructionMeshes::GhostBox() {
    // Thin bars along the twelve edges of the unit box and a plate on the floor inside it:
    // drawn opaque, the outline reads as a plan of what will stand there. Scaled to a piece's
    // size, every outline of the level is one mesh, drawn at once.
    constexpr float bar = 0.04f;
    constexpr float plateLow = 0.006f;  // over floor markings once scaled to a station's height
    MeshBuilder builder;
    for (const float x : {-0.5f + bar * 0.5f, 0.5f - bar * 0.5f}) {
        for (const float z : {-0.5f + bar * 0.5f, 0.5f - bar * 0.5f}) {
            builder.Box(glm::vec3(bar, 1.0f, bar), P::At(x, 0.5f, z), ghostEdge);
        }
    }
    for (const float y : {bar * 0.5f, 1.0f - bar * 0.5f}) {
        for (const float z : {-0.5f + bar * 0.5f, 0.5f - bar * 0.5f}) {
            builder.Box(glm::vec3(1.0f - bar * 2, bar, bar), P::At(0.0f, y, z), ghostEdge);
        }
        for (const float x : {-0.5f + bar * 0.5f, 0.5f - bar * 0.5f}) {
            builder.Box(glm::vec3(bar, bar, 1.0f - bar * 2), P::At(x, y, 0.0f), ghostEdge);
        }
    }
    builder.Box(glm::vec3(1.0f - bar * 2, 0.004f, 1.0f - bar * 2),
                P::At(0.0f, plateLow + 0.002f, 0.0f), ghostPlate);
    return builder.Build();
}

MeshData ConstructionMeshes::SiteTape() {
    constexpr float length = 2.0f;
    constexpr float height = 0.85f;
    constexpr int stripes = 10;
    MeshBuilder builder;
    // A post at each end: where two runs meet, their posts are one.
    for (const float x : {0.0f, length}) {
        builder.Frustum(8, 0.07f, 0.05f, 0.05f, P::At(x, 0.0f, 0.0f), hazardBlack);
        builder.Prism(8, 0.035f, height + 0.12f, P::At(x, 0.0f, 0.0f), post);
    }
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
    for (const float x : {-0.7f, 0.7f}) {
        builder.Box(glm::vec3(0.08f, 1.9f, 0.08f), P::At(x, 0.95f, 0.05f), plank);
    }
    builder.Box(glm::vec3(1.8f, 1.0f, 0.06f), P::At(0.0f, 1.25f, 0.0f), board);
    // A hazard band along the top says "building site" before the price is read.
    constexpr int stripes = 9;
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
    for (const float y : {1.3f, 2.6f, height - tube * 0.5f}) {
        for (const float z : {-half, half}) {
            builder.Box(glm::vec3(half * 2, tube, tube), P::At(0.0f, y, z), pole);
        }
        for (const float x : {-half, half}) {
            builder.Box(glm::vec3(tube, tube, half * 2), P::At(x, y, 0.0f), pole);
        }
        builder.Box(glm::vec3(half * 2 - tube, 0.05f, half * 1.4f),
                    P::At(0.0f, y + tube * 0.5f + 0.025f, 0.0f), plank);
    }
    return builder.Build();
}

MeshData ConstructionMeshes::PlayerRing() {
    MeshBuilder builder;
    // Above floor markings (below 0.02), so that it stays whole on a zone.
    builder.Tube(28, 0.6f, 0.6f, 0.015f, 0.09f, P::At(0.0f, 0.022f, 0.0f), ringRim);
    builder.Tube(28, 0.55f, 0.55f, 0.02f, 0.05f, P::At(0.0f, 0.022f, 0.0f), ring);
    return builder.Build();
}
