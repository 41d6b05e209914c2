#pragma once
#include <cstdint>

namespace host {

// Keeps game time and physics time on a grid of 2^-32 s, derived from whole frame and step
// counts rather than summed. Every float duration of 1/512 s or more is a whole number of grid
// ticks, so a stamp `now + cooldown` is exact and falls due on the first frame (or step) whose
// time is at least the stamp, however long the game has run. A cooldown of no binary fraction
// (0.1 s) is not on the grid; GameTime::Due lets it fall due on the frame it means. A frame length
// close to 1/n s (1/60 s given as a float) counts as exactly 1/n s.
class GameClock {
public:
    static constexpr double kTicksPerSecond = 4294967296.0;  // 2^32

    // Starts a frame of `dt` seconds.
    void AdvanceFrame(double dt);
    // Whether the next physics step's time has come within the current frame.
    bool StepDue() const { return stepOrigin + nextStep.Ticks() <= frameTicks; }
    void AdvanceStep();
    // Physics steps restart from the current frame (a newly loaded scene).
    void RestartSteps();
    void SetStepLength(double seconds);

    double FrameTime() const { return Seconds(frameTicks); }
    double StepTime() const { return Seconds(stepOrigin + steps.Ticks()); }

    static double Seconds(std::int64_t ticks) {
        return static_cast<double>(ticks) / kTicksPerSecond;
    }

private:
    // Counts periods of one length and knows their total in ticks, rounded once to the nearest
    // tick. A period of 1/n s is counted without division: the ticks of count / n seconds.
    class TickCount {
    public:
        explicit TickCount(double period);
        void Next();
        double Period() const { return period; }
        std::int64_t Ticks() const { return ticks; }

    private:
        double period;
        std::int64_t count = 0;
        std::int64_t ticks = 0;
        // For 1/n s: ticks = floor((2 * count * 2^32 + n) / (2 * n)), kept as quotient and rest.
        std::int64_t divisor = 0;  // 2n, or 0 for any other period
        std::int64_t rest = 0;
        std::int64_t quotientStep = 0;
        std::int64_t restStep = 0;
    };

    std::int64_t runOrigin = 0;  // frames of one length in a row count from here
    TickCount run{0};
    std::int64_t frameTicks = 0;

    std::int64_t stepOrigin = 0;
    TickCount steps{0.02};
    TickCount nextStep = Following(steps);

    static TickCount Following(TickCount count) {
        count.Next();
        return count;
    }
};

}  // namespace host
