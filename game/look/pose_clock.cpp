/*
 * Eases a speed, accumulates stride phase at that speed's rate, and converts the phase back into a
 * time.
 */
#include "game/look/pose_clock.h"

#include <algorithm>
#include <cmath>

#include "game/look/character_model.h"

namespace {

// About as long as an animator's blend between idle and run.
constexpr float easeSeconds = 0.12f;

}  // namespace

void PoseClock::Advance(float deltaTime, float wanted) {
    if (!std::isfinite(deltaTime) || deltaTime <= 0.0f) {
        return;
    }
    const float target = std::isfinite(wanted) ? std::clamp(wanted, 0.0f, 1.0f) : 0.0f;
    // The exponential keeps easing independent of frame rate: 0.12 s closes about 63% of the gap,
    // however it is divided.
    speed += (target - speed) * (1.0f - std::exp(-deltaTime / easeSeconds));
    cycles =
        std::fmod(cycles + static_cast<double>(deltaTime) * CharacterModel::StrideRate(speed), 2.0);
}

float PoseClock::Time() const {
    return static_cast<float>(cycles / CharacterModel::StrideRate(speed));
}
