#pragma once
#include <cstdint>

namespace host {

// The clocks every timed rule of the game reads. Inside a physics step `time` is the step's
// time, so cooldown stamps taken in trigger callbacks line up with the fixed steps.
struct GameTime {
    // Whether a stamp taken as `time + cooldown` has come. A cooldown that is no binary
    // fraction of a second (0.1 s, 0.2 s as floats) lands a hair after the frame it means; a
    // plain `stamp <= time` would let it fall due a whole frame late, so anything within half
    // of this frame's (or step's) length counts as now.
    bool Due(double stamp) const { return stamp <= time + 0.5 * static_cast<double>(deltaTime); }

    double time = 0;      // game time in seconds
    float deltaTime = 0;  // this frame's duration (the step's inside a physics step)
    float fixedDeltaTime = 0.02f;
    double frameTime = 0;  // game time of the current frame
    double fixedTime = 0;  // game time of the last physics step
    std::int64_t frameCount = 0;
    bool inFixedStep = false;
};

}  // namespace host
