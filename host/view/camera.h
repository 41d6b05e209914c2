#pragma once
#include <cstdint>
#include <glm/glm.hpp>
#include <optional>

#include "host/render/render_frame.h"
#include "host/scene/component.h"
#include "host/scene/field_codec.h"

namespace host {

// A camera at its node, looking along the node's forward. The main camera is the one the
// window shows and that projects world points to the screen for the UI.
class Camera : public Component {
public:
    float fieldOfView = 60;  // vertical, degrees
    float nearClipPlane = 0.3f;
    float farClipPlane = 200;
    bool isMain = true;

    static void Describe(Fields<Camera>& fields) {
        fields.Add("fieldOfView", &Camera::fieldOfView);
        fields.Add("nearClipPlane", &Camera::nearClipPlane);
        fields.Add("farClipPlane", &Camera::farClipPlane);
        fields.Add("isMain", &Camera::isMain);
    }

    // The first active main camera of the scene.
    static Camera* Main(const Scene& scene);
    // Window pixels (top-left origin) of a world point; nothing when it is behind the camera.
    std::optional<glm::vec2> WorldToScreenPoint(glm::vec3 world) const;
    float Aspect() const;
    // What the renderer needs of this camera.
    CameraView View() const;
    void OnEnable() override;
    void OnDisable() override;

    // A fixed view that replaces the node's (a developer's overview): drawing and the UI's
    // projection of world points both use it, so world-anchored UI stays on its targets.
    std::optional<CameraView> viewOverride;

private:
    // The last view-projection and what it was made from: bubbles and labels project many
    // points a frame through a camera that moves at most once.
    struct Projection {
        std::uint64_t transformVersion = 0;
        glm::vec2 screenSize{0.0f};
        float fieldOfView = 0, nearClipPlane = 0, farClipPlane = 0;
        std::optional<CameraView> viewOverride;
        bool made = false;
        glm::mat4 viewProjection{1.0f};
    };
    const glm::mat4& ViewProjection(glm::vec2 screenSize) const;
    mutable Projection projection;
};

}  // namespace host
