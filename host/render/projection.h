#pragma once
#include <glm/glm.hpp>
#include <optional>

#include "host/render/render_frame.h"

namespace host {

// Camera math shared by the renderer and by code that places UI over world points (it runs
// headless too). The matrices are OpenGL's: right-handed eye space looking down -Z, depth in
// -1..1. The game's left-handed world is turned into that by the view matrix.
glm::mat4 ViewMatrix(const CameraView& camera);
glm::mat4 ProjectionMatrix(const CameraView& camera, float aspect);

// The rotation that looks along `forward` with `up` as near to screen-up as it can be, in the
// game's convention (rotation * (0, 0, 1) == forward). Any up works when forward is parallel
// to it; a zero forward gives the identity.
glm::quat LookRotation(glm::vec3 forward, glm::vec3 up = glm::vec3(0.0f, 1.0f, 0.0f));

// The pixel (origin top-left) where `world` appears on a screen of `screenSize`; nullopt
// when it is at or behind the camera's eye plane. Points outside the view still get a pixel
// (off the screen), so callers can clamp indicators to the border.
std::optional<glm::vec2> WorldToScreen(const CameraView& camera, glm::vec2 screenSize,
                                       glm::vec3 world);
// The same through a matrix made once by ViewProjectionMatrix for a screen of that size.
glm::mat4 ViewProjectionMatrix(const CameraView& camera, glm::vec2 screenSize);
std::optional<glm::vec2> WorldToScreen(const glm::mat4& viewProjection, glm::vec2 screenSize,
                                       glm::vec3 world);

}  // namespace host
