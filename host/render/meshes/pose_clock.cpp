/*
 * Accumulates stride phase at the current speed's rate and converts it back into a time.
 */
#include "host/render/meshes/pose_clock.h"

#include <algorithm>
#include <cmath>

#include "host/render/meshes/character_model.h"

namespace host {

void PoseClock::Advance(float deltaTime, float newSpeed) {
    // Set before the early return, so Time() follows the new speed even when no time passes.
    speed = std::isfinite(newSpeed) ? std::clamp(newSpeed, 0.0f, 1.0f) : 0.0f;
    if (!std::isfinite(deltaTime) || deltaTime <= 0.0f) {
        return;
    }
    cycles = std::fmod(cycles + static_cast<double>(deltaTime) * CharacterModel::StrideRate(speed),
                       2.0);
}

float PoseClock::Time() const {
    return static_cast<float>(cycles / CharacterModel::StrideRate(speed));
}

}  // namespace host
