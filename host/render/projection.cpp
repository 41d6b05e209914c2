/*
 * Turns a camera into view and projection matrices and carries world points through them to window
 * pixels. The camera overload of WorldToScreen builds the combined matrix and hands it to the
 * matrix overload, so both give the same pixel. LookRotation is separate and builds a rotation in
 * the convention ViewMatrix reads. Nothing here keeps state between calls.
 */
#include "host/render/projection.h"

#include <algorithm>
#include <cmath>
#include <glm/gtc/matrix_transform.hpp>

namespace host {
namespace {

// Keeps a camera set up from bad data (zero fov, near past far, NaN) from producing a
// singular matrix: everything downstream divides by these.
float SafeOr(float value, float fallback) {
    return std::isfinite(value) ? value : fallback;
}

}  // namespace

glm::mat4 ViewMatrix(const CameraView& camera) {
    const glm::quat rotation = glm::normalize(camera.rotation);
    const glm::vec3 right = rotation * glm::vec3(1, 0, 0);
    const glm::vec3 up = rotation * glm::vec3(0, 1, 0);
    const glm::vec3 forward = rotation * glm::vec3(0, 0, 1);
    // Rows: right, up and backward. Mapping forward onto -Z mirrors the world, which is
    // exactly the step from the left-handed world into GL's right-handed eye space.
    glm::mat4 view(1.0f);
    for (int column = 0; column < 3; ++column) {
        view[column][0] = right[column];
        view[column][1] = up[column];
        view[column][2] = -forward[column];
    }
    // The inverse of the camera's translation, measured along its own axes. This holds only while
    // they are unit length and perpendicular, hence the normalize above; the last sign is flipped
    // because its row holds -forward.
    view[3][0] = -glm::dot(right, camera.position);
    view[3][1] = -glm::dot(up, camera.position);
    view[3][2] = glm::dot(forward, camera.position);
    return view;
}

glm::mat4 ProjectionMatrix(const CameraView& camera, float aspect) {
    const float finiteAspect = SafeOr(aspect, 1.0f);
    const float safeAspect = finiteAspect > 1e-4f ? finiteAspect : 1.0f;
    // SafeOr has to run before the clamp, since a NaN passes through std::clamp and std::max
    // unchanged.
    const float fov = std::clamp(SafeOr(camera.fovYDegrees, 60.0f), 1.0f, 179.0f);
    const float nearPlane = std::max(SafeOr(camera.nearPlane, 0.3f), 1e-3f);
    // Depends on the corrected near plane: near 0.3 with far 0.1 gives a far of 0.3013.
    const float farPlane = std::max(SafeOr(camera.farPlane, 200.0f), nearPlane * 1.001f + 1e-3f);
    return glm::perspectiveRH_NO(glm::radians(fov), safeAspect, nearPlane, farPlane);
}

glm::quat LookRotation(glm::vec3 forward, glm::vec3 up) {
    const float length = glm::length(forward);
    // Written as a negation so that a NaN length also ends in the identity.
    if (!(length > 1e-6f)) {
        return glm::quat(1.0f, 0.0f, 0.0f, 0.0f);
    }
    const glm::vec3 f = forward / length;
    glm::vec3 right = glm::cross(up, f);
    // Also catches a zero up. The substitute axis is y, or z once forward is itself nearly
    // vertical, so the cross product cannot vanish.
    if (glm::length(right) < 1e-6f) {
        right = glm::cross(std::abs(f.y) < 0.9f ? glm::vec3(0, 1, 0) : glm::vec3(0, 0, 1), f);
    }
    right = glm::normalize(right);
    const glm::vec3 trueUp = glm::cross(f, right);
    return glm::normalize(glm::quat_cast(glm::mat3(right, trueUp, f)));
}

std::optional<glm::vec2> WorldToScreen(const CameraView& camera, glm::vec2 screenSize,
                                       glm::vec3 world) {
    if (screenSize.x <= 0 || screenSize.y <= 0) {
        return std::nullopt;
    }
    return WorldToScreen(ViewProjectionMatrix(camera, screenSize), screenSize, world);
}

glm::mat4 ViewProjectionMatrix(const CameraView& camera, glm::vec2 screenSize) {
    const float aspect = screenSize.y > 0 ? screenSize.x / screenSize.y : 1.0f;
    return ProjectionMatrix(camera, aspect) * ViewMatrix(camera);
}

std::optional<glm::vec2> WorldToScreen(const glm::mat4& viewProjection, glm::vec2 screenSize,
                                       glm::vec3 world) {
    if (screenSize.x <= 0 || screenSize.y <= 0) {
        return std::nullopt;
    }
    const glm::vec4 clip = viewProjection * glm::vec4(world, 1.0f);
    if (!(clip.w > 1e-6f)) {
        return std::nullopt;
    }
    const glm::vec2 ndc = glm::vec2(clip) / clip.w;
    // NDC y points up and pixel y down, hence the subtraction: NDC (0, 0.5) on 800 x 600 lands at
    // (400, 150).
    return glm::vec2((ndc.x * 0.5f + 0.5f) * screenSize.x, (0.5f - ndc.y * 0.5f) * screenSize.y);
}

}  // namespace host
