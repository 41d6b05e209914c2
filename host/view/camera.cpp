/*
 * Answers where a world point lands in the window, from a camera's fields and its node's
 * transform, and keeps the camera on the view module's list while it is enabled.
 * WorldToScreenPoint gets the matrix from ViewProjection, which rebuilds it through View only
 * after an input has changed, and hands it to WorldToScreen.
 */
#include "host/view/camera.h"

#include "host/app/engine.h"
#include "host/render/projection.h"
#include "host/view/view_module.h"

namespace host {
Camera* Camera::Main(const Scene& scene) {
    return scene.GetEngine().Views().MainCamera();
}

void Camera::OnEnable() {
    GetEngine().Views().Cameras().Add(*this);
}

void Camera::OnDisable() {
    GetEngine().Views().Cameras().Remove(*this);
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
    // A window of zero height gives 1 instead of a division by zero; 270 by 480 gives 0.5625.
    return size.y > 0 ? size.x / size.y : 1.0f;
}

const glm::mat4& Camera::ViewProjection(glm::vec2 screenSize) const {
    const std::uint64_t version = GetNode().TransformVersion();
    // Each input of the matrix is compared here. A new one used by View must join both this test
    // and the copies below, or a stale matrix would be returned.
    if (projection.made && projection.transformVersion == version &&
        projection.screenSize == screenSize && projection.fieldOfView == fieldOfView &&
        projection.nearClipPlane == nearClipPlane && projection.farClipPlane == farClipPlane &&
        projection.viewOverride == viewOverride) {
        return projection.viewProjection;
    }
    const CameraView view = View();
    projection.transformVersion = version;
    projection.screenSize = screenSize;
    projection.fieldOfView = fieldOfView;
    projection.nearClipPlane = nearClipPlane;
    projection.farClipPlane = farClipPlane;
    projection.viewOverride = viewOverride;
    projection.viewProjection = ViewProjectionMatrix(view, screenSize);
    projection.made = true;
    return projection.viewProjection;
}

std::optional<glm::vec2> Camera::WorldToScreenPoint(glm::vec3 world) const {
    const glm::vec2 screenSize = GetEngine().Screen().size;
    // Leaves before a matrix is made for a window with no area.
    if (screenSize.x <= 0 || screenSize.y <= 0) {
        return std::nullopt;
    }
    return WorldToScreen(ViewProjection(screenSize), screenSize, world);
}

}  // namespace host
