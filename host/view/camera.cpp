#include "host/view/camera.h"

#include "host/app/engine.h"
#include "host/render/projection.h"

namespace host {
Camera* Camera::Main(const Scene& scene) {
    for (Camera* camera : scene.FindComponents<Camera>()) {
        if (camera->isMain) {
            return camera;
        }
    }
    return nullptr;
}

CameraView Camera::View() const {
    if (viewOverride) {
        return *viewOverride;
    }
    CameraView view;
    view.position = GetNode().Position();
    view.rotation = GetNode().Rotation();
    view.fovYDegrees = fieldOfView;
    view.nearPlane = nearClipPlane;
    view.farPlane = farClipPlane;
    return view;
}

float Camera::Aspect() const {
    const glm::vec2 size = GetEngine().Screen().size;
    return size.y > 0 ? size.x / size.y : 1.0f;
}

std::optional<glm::vec2> Camera::WorldToScreenPoint(glm::vec3 world) const {
    return WorldToScreen(View(), GetEngine().Screen().size, world);
}

}  // namespace host
