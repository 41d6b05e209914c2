#include "game/look/pointer_meshes.h"

#include "host/render/meshes/mesh_builder.h"
#include "host/render/meshes/mesh_palette.h"
#include "host/render/meshes/mesh_placement.h"

using host::MeshBuilder;
using host::MeshData;
using host::MeshPlacement;
namespace palette = host::palette;

namespace {

using P = MeshPlacement;

constexpr glm::vec4 kArrow = palette::Rgb(0xFF5A1F);
constexpr glm::vec4 kArrowLight = palette::Rgb(0xFFB347);
constexpr glm::vec4 kRim = palette::Rgb(0xFFFFFF);

}  // namespace

MeshData PointerMeshes::PointerArrow() {
    // Drawn as a thick flat arrow in the xz plane, tip at the origin and body along +z, then
    // stood up so that the tip points down and the face looks along -z. A white rim behind the
    // face outlines it against any floor: at phone size the silhouette is what reads.
    const glm::mat4 standUp = P::RotateX(-1.5707963f);
    MeshBuilder builder;
    builder.Slab({{0.0f, 0.0f}, {0.7f, 0.8f}, {-0.7f, 0.8f}}, 0.0f, 0.16f, standUp, kArrow);
    builder.Slab({{0.27f, 0.75f}, {0.27f, 1.8f}, {-0.27f, 1.8f}, {-0.27f, 0.75f}}, 0.0f, 0.16f,
                 standUp, kArrowLight);
    builder.Slab({{0.0f, -0.17f}, {0.9f, 0.9f}, {-0.9f, 0.9f}}, -0.04f, 0.08f, standUp, kRim);
    builder.Slab({{0.38f, 0.85f}, {0.38f, 1.92f}, {-0.38f, 1.92f}, {-0.38f, 0.85f}}, -0.04f, 0.08f,
                 standUp, kRim);
    return builder.Build();
}

MeshData PointerMeshes::PointerFloor() {
    // The arrow lies on a white rim that outlines it against the tiles.
    MeshBuilder builder;
    builder.Slab({{0.25f, 0.8f}, {0.25f, 1.5f}, {-0.25f, 1.5f}, {-0.25f, 0.8f}}, 0.03f, 0.08f,
                 glm::mat4(1.0f), kArrowLight);
    builder.Slab({{0.0f, 2.3f}, {-0.6f, 1.45f}, {0.6f, 1.45f}}, 0.03f, 0.08f, glm::mat4(1.0f),
                 kArrow);
    builder.Slab({{0.35f, 0.7f}, {0.35f, 1.55f}, {-0.35f, 1.55f}, {-0.35f, 0.7f}}, 0.0f, 0.05f,
                 glm::mat4(1.0f), kRim);
    builder.Slab({{0.0f, 2.45f}, {-0.8f, 1.37f}, {0.8f, 1.37f}}, 0.0f, 0.05f, glm::mat4(1.0f),
                 kRim);
    return builder.Build();
}
