#pragma once
#include <algorithm>
#include <cstdint>
#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>
#include <limits>

namespace Ravlo {

// Counters and stats built from saved values: pinned at the int range instead of wrapping round
// to the other sign.
class MathExtensions {
public:
    static int SaturatingAdd(int value, int change) {
        return Saturate(static_cast<std::int64_t>(value) + change);
    }
    // start + plus × level, as the upgrade stats are built.
    static int SaturatingStep(int start, int plus, int level) {
        return Saturate(static_cast<std::int64_t>(start) +
                        static_cast<std::int64_t>(plus) * static_cast<std::int64_t>(level));
    }

    // How far apart two points stand on the floor, whatever their heights.
    static float FlatDistance(glm::vec3 a, glm::vec3 b) {
        return glm::length(glm::vec2(a.x - b.x, a.z - b.z));
    }

    // The rotation whose forward is the horizontal part of `direction`, for walkers turning to
    // face a point; false when it has no horizontal part (standing right on the point).
    static bool HorizontalLook(glm::vec3 direction, glm::quat& out) {
        direction.y = 0;
        if (glm::dot(direction, direction) < 1e-8f) {
            return false;
        }
        const glm::vec3 forward = glm::normalize(direction);
        const glm::vec3 up(0, 1, 0);
        const glm::vec3 right = glm::normalize(glm::cross(up, forward));
        out = glm::quat_cast(glm::mat3(right, glm::cross(forward, right), forward));
        return true;
    }

private:
    static int Saturate(std::int64_t value) {
        return static_cast<int>(std::clamp<std::int64_t>(value, std::numeric_limits<int>::min(),
                                                         std::numeric_limits<int>::max()));
    }
};

}  // namespace Ravlo
