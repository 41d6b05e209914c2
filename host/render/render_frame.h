#pragma once
#include <cstdint>
#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>
#include <string>
#include <variant>
#include <vector>

#include "host/render/meshes/mesh_data.h"

namespace host {

// World space is the game's: +X right, +Y up, +Z forward (left-handed). The camera looks along
// rotation * (0, 0, 1) with rotation * (0, 1, 0) up; the renderer converts to GL itself.
struct CameraView {
    glm::vec3 position{0.0f};
    glm::quat rotation{1.0f, 0.0f, 0.0f, 0.0f};
    float fovYDegrees = 60;
    float nearPlane = 0.3f, farPlane = 200;

    bool operator==(const CameraView&) const = default;
};

// One placed copy of a mesh. All instances of the same MeshData go out in one draw call.
// With `shadow` set the instance drops a soft round contact shadow on the floor under it,
// sized from its footprint; instances wider than a few metres (floors, walls) never do.
struct MeshInstance {
    const MeshData* mesh = nullptr;
    glm::mat4 model{1.0f};
    glm::vec4 tint{1};  // multiplies the vertex colours; alpha is ignored (meshes are opaque)
    bool shadow = true;
    // The same thing from frame to frame (its node), or 0. An instance with an id that keeps its
    // mesh, place and tint for a while is merged with the other still ones into a few large
    // draws; one without is always drawn as an instance.
    std::uint64_t id = 0;
    // Above 0 for the parts of a figure (a character), the same for all of its parts, which come
    // one after another (eight at most): figures of the same parts may be drawn together.
    std::uint32_t figure = 0;
};

// An extra contact shadow lying at `position` (on the floor), for things whose meshes do not
// cast one. One on the same spot as a casting instance's blob merges with it.
struct ShadowBlob {
    glm::vec3 position{0.0f};
    float radius = 0.5f;
};

// A short-lived glint: grows and fades over its lifetime. kind 0 star, 1 diamond, 2 soft
// glow, 3 cross burst (other values wrap around).
struct Sparkle {
    glm::vec3 position{0.0f};
    glm::vec4 color{1.0f};
    float age = 0;
    float lifetime = 1;
    int kind = 0;
};

enum class UiFill { None, Horizontal, Radial };

// A screen rectangle in window pixels (origin top-left). With an icon the atlas picture is
// drawn inside it times `color`. Horizontal fill shows the left `fillAmount` of it (bars);
// radial fill shows `fillAmount` of a full turn, clockwise from the top, and with a
// ringThickness above zero the quad is a ring of that width (progress rings).
struct UiQuad {
    glm::vec2 min{0.0f}, max{0.0f};
    glm::vec4 color{1.0f};
    int icon = -1;
    UiFill fill = UiFill::None;
    float fillAmount = 1;
    float cornerRadius = 0;
    float ringThickness = 0;
};

// Text whose box (its measured size) is placed so that `pivot` of the box sits on `anchor`:
// (0.5, 0.5) centres it, (0, 0) puts its top-left corner there. pixelSize is the font's line
// height in window pixels; "\n" starts a new line.
struct UiText {
    std::string text;
    glm::vec2 anchor{0.0f};
    float pixelSize = 24;
    glm::vec4 color{1.0f};
    glm::vec2 pivot{0.5f};
    bool outline = false;  // a dark rim so counters stay readable over the scene
};

struct UiItem {
    std::variant<UiQuad, UiText> item;
};

// Everything one frame shows. UI coordinates are window pixels with the origin top-left; the
// renderer multiplies them by the pixel scale for the drawable. UI items are drawn in order.
struct RenderFrame {
    CameraView camera;
    glm::vec4 clearColor{0.0f, 0.0f, 0.0f, 1.0f};
    std::vector<MeshInstance> meshes;
    std::vector<ShadowBlob> shadows;
    std::vector<Sparkle> sparkles;
    std::vector<UiItem> ui;
    // Drawn last, over the UI, with a depth buffer of their own: they hide only each other.
    std::vector<MeshInstance> overlayMeshes;
    std::vector<glm::vec3> debugLines;  // pairs of end points, drawn over the scene
    glm::vec4 debugColor{0.2f, 1.0f, 0.3f, 1.0f};
};

}  // namespace host
