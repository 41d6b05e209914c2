#pragma once
#include <cstdint>

namespace host {

// Keeps game time and physics time on a grid of 2^-32 s, derived from whole frame and step
// counts rather than summed. Every float duration of 1/512 s or more is a whole number of grid
// ticks, so a stamp `now + cooldown` is exact and a plain `stamp <= now` comparison falls due on
// the first frame (or step) whose time is at least the stamp, never one later, however long
// the game has run. A frame length close to 1/n s (1/60 s given as a float) counts as exactly
// 1/n s.
class GameClock {
public:
    static constexpr double kTicksPerSecond = 4294967296.0;  // 2^32

    // Starts a frame of `dt` seconds.
    void AdvanceFrame(double dt);
    // Whether the next physics step's time has come within the current frame.
    bool StepDue() const { return NextStepTicks() <= frameTicks; }
    void AdvanceStep() { ++steps; }
    // Physics steps restart from the current frame (a newly loaded scene).
    void RestartSteps();
    void SetStepLength(double seconds);

    double FrameTime() const { return Seconds(frameTicks); }
    double StepTime() const { return Seconds(StepTicks(steps)); }

    static double Seconds(std::int64_t ticks) {
        return static_cast<double>(ticks) / kTicksPerSecond;
    }
    // The ticks of `count` periods of `period` seconds, rounded once to the nearest tick.
    static std::int64_t Ticks(std::int64_t count, double period);

private:
    std::int64_t StepTicks(std::int64_t count) const {
        return stepOrigin + Ticks(count, stepLength);
    }
    std::int64_t NextStepTicks() const { return StepTicks(steps + 1); }

    // Frames of one length in a row are counted, so their time is never summed.
    std::int64_t runOrigin = 0;
    std::int64_t runFrames = 0;
    double runLength = 0;
    std::int64_t frameTicks = 0;

    double stepLength = 0.02;
    std::int64_t stepOrigin = 0;
    std::int64_t steps = 0;
};

}  // namespace host
