#pragma once
#include <glm/glm.hpp>

namespace host {

// Blends written as a * (1 - t) + b * t rather than a + (b - a) * t: at t = 0 and t = 1 they
// give a and b bit for bit, which is what lets a tween end exactly on its end value.
inline float TweenLerp(float a, float b, float t) {
    return a * (1.0f - t) + b * t;
}

inline glm::vec3 TweenLerp(glm::vec3 a, glm::vec3 b, float t) {
    return a * (1.0f - t) + b * t;
}

}  // namespace host
