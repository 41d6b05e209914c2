#include "game/look/icon_meshes.h"

#include <glm/gtc/constants.hpp>

#include "host/render/meshes/mesh_builder.h"
#include "host/render/meshes/mesh_palette.h"
#include "host/render/meshes/mesh_placement.h"

using host::MeshBuilder;
using host::MeshData;
using host::MeshPlacement;

namespace {

using P = MeshPlacement;
namespace Pal = host::palette;

constexpr float kIconQuarterTurn = glm::half_pi<float>();

const glm::vec4 burlap = Pal::Rgb(0xD7A45C);
const glm::vec4 burlapDark = Pal::Rgb(0xA8733A);
const glm::vec4 shoeRed = Pal::Rgb(0xE2574C);
const glm::vec4 shoeWhite = Pal::Rgb(0xF7F3EC);

}  // namespace

MeshData IconMeshes::Bag() {
    MeshBuilder builder;
    // A round sack, tied at the neck with its mouth flaring above the cord.
    builder.IcoSphere(2, 0.5f, P::At(0.0f, 0.42f, 0.0f) * P::Scale({1.0f, 0.85f, 0.95f}), burlap);
    builder.Frustum(8, 0.2f, 0.13f, 0.14f, P::At(0.0f, 0.78f, 0.0f), burlapDark);
    builder.Torus(12, 5, 0.14f, 0.04f, P::At(0.0f, 0.9f, 0.0f), Pal::rope);
    builder.Frustum(8, 0.12f, 0.26f, 0.16f, P::At(0.0f, 0.92f, 0.0f), burlap);
    // The coin on its face says what the bag holds.
    builder.Prism(12, 0.2f, 0.05f, P::At(0.0f, 0.4f, -0.45f) * P::RotateX(-kIconQuarterTurn),
                  Pal::gold);
    builder.Prism(12, 0.13f, 0.02f, P::At(0.0f, 0.4f, -0.5f) * P::RotateX(-kIconQuarterTurn),
                  Pal::goldDark);
    return builder.Build();
}

MeshData IconMeshes::Shoe() {
    MeshBuilder builder;
    // A trainer seen from its side: toe towards -x, heel towards +x.
    builder.BevelBox({1.0f, 0.12f, 0.38f}, 0.05f, P::At(0.0f, 0.06f, 0.0f), shoeWhite);
    builder.BevelBox({0.62f, 0.3f, 0.34f}, 0.08f, P::At(0.12f, 0.27f, 0.0f), shoeRed);
    builder.BevelBox({0.3f, 0.22f, 0.34f}, 0.08f, P::At(0.3f, 0.5f, 0.0f), shoeRed);
    builder.UvSphere(10, 6, 0.19f, P::At(-0.3f, 0.14f, 0.0f) * P::Scale({1.3f, 0.9f, 0.95f}),
                     shoeRed);
    // White stripes across the upper, as on every running shoe.
    for (const float x : {-0.05f, 0.1f}) {
        builder.Box({0.05f, 0.26f, 0.36f}, P::At(x, 0.28f, 0.0f) * P::RotateZ(-0.45f), shoeWhite);
    }
    builder.BevelBox({0.14f, 0.1f, 0.36f}, 0.03f, P::At(0.42f, 0.64f, 0.0f), shoeWhite);
    return builder.Build();
}

MeshData IconMeshes::Hammer() {
    MeshBuilder builder;
    // Leaning to the right, head up, as a hammer is drawn on a sign.
    const glm::mat4 lean = P::RotateZ(-0.6f);
    builder.BevelBox({0.14f, 0.9f, 0.14f}, 0.04f, lean * P::At(0.0f, 0.45f, 0.0f), Pal::wood);
    builder.BevelBox({0.17f, 0.2f, 0.17f}, 0.04f, lean * P::At(0.0f, 0.12f, 0.0f), Pal::woodDark);
    builder.BevelBox({0.56f, 0.22f, 0.24f}, 0.04f, lean * P::At(0.04f, 0.95f, 0.0f), Pal::steel);
    builder.BevelBox({0.1f, 0.26f, 0.28f}, 0.03f, lean * P::At(-0.27f, 0.95f, 0.0f),
                     Pal::steelDark);
    return builder.Build();
}
