#pragma once
#include <glm/glm.hpp>

namespace host {

// The renderer's lighting and finishing, kept apart from the per-frame data because it changes
// only when the art direction does. The defaults give the workshop's warm afternoon light.
struct RenderLook {
    glm::vec3 lightDirection{-0.45f, -0.8f, 0.35f};  // the way the light travels (world)
    // Balanced so a face turned to the sky and the light shows its own colour, not white.
    glm::vec3 lightColor{0.60f, 0.54f, 0.45f};
    glm::vec3 skyColor{0.52f, 0.54f, 0.62f};     // ambient from above
    glm::vec3 groundColor{0.34f, 0.28f, 0.30f};  // ambient bounced from below
    glm::vec3 fogColor{0.93f, 0.86f, 0.80f};
    float fogStart = 35.0f;  // metres from the camera
    float fogEnd = 120.0f;
    float fogAmount = 0.35f;   // at fogEnd and beyond
    float floorHeight = 0.0f;  // where contact shadows lie
    glm::vec3 shadowColor{0.16f, 0.10f, 0.14f};
    float shadowOpacity = 0.5f;
    float sparkleSize = 0.5f;  // metres across at full growth
    float vignette = 0.12f;    // darkening at the corners, 0 for none
    glm::vec4 textOutlineColor{0.13f, 0.08f, 0.16f, 0.9f};
};

}  // namespace host
