#include "host/view/camera.h"

#include "host/app/engine.h"
#include "host/render/projection.h"

namespace host {
namespace {

CameraView ViewOf(const Camera& camera) {
    CameraView view;
    view.position = camera.GetNode().Position();
    view.rotation = camera.GetNode().Rotation();
    view.fovYDegrees = camera.fieldOfView;
    view.nearPlane = camera.nearClipPlane;
    view.farPlane = camera.farClipPlane;
    return view;
}

}  // namespace

Camera* Camera::Main(const Scene& scene) {
    for (Camera* camera : scene.FindComponents<Camera>()) {
        if (camera->isMain) {
            return camera;
        }
    }
    return nullptr;
}

float Camera::Aspect() const {
    const glm::vec2 size = GetEngine().Screen().size;
    return size.y > 0 ? size.x / size.y : 1.0f;
}

std::optional<glm::vec2> Camera::WorldToScreenPoint(glm::vec3 world) const {
    return WorldToScreen(ViewOf(*this), GetEngine().Screen().size, world);
}

}  // namespace host
