#pragma once

#include <cmath>
#include <glm/glm.hpp>

namespace host {

// Hostile scene data and long runs both produce NaNs and huge angles; these are the checks the
// physics, navigation and tween code share so that each treats them the same way.
inline bool Finite(glm::vec3 v) {
    return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z);
}

// An angle folded into [-pi, pi]; a non-finite one becomes 0 rather than spreading NaN.
inline float WrapAngle(float angle) {
    constexpr float kFullTurn = 6.28318530717958647692f;
    return std::isfinite(angle) ? std::remainder(angle, kFullTurn) : 0.0f;
}

inline float NonNegative(float seconds) {
    return seconds > 0 ? seconds : 0.0f;
}

}  // namespace host
