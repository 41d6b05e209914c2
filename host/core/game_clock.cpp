#include "host/core/game_clock.h"

#include <cmath>

namespace host {

namespace {

constexpr std::int64_t kTicks = std::int64_t{1} << 32;  // a second in ticks

// The n of a period of 1/n s, or 0 when the period is no such fraction.
std::int64_t PerSecond(double period) {
    if (!(period > 0)) {
        return 0;
    }
    const double rate = std::round(1.0 / period);
    if (rate < 1 || rate > 1e6 || std::abs(rate * period - 1.0) > 1e-6) {
        return 0;
    }
    return static_cast<std::int64_t>(rate);
}

}  // namespace

std::int64_t GameClock::Ticks(std::int64_t count, double period) {
    if (const std::int64_t rate = PerSecond(period)) {
        // count / rate seconds exactly, rounded half up to the nearest tick.
        const std::int64_t whole = count / rate;
        const std::int64_t part = count % rate;
        return whole * kTicks + (2 * part * kTicks + rate) / (2 * rate);
    }
    return std::llround(static_cast<double>(count) * period * GameClock::kTicksPerSecond);
}

void GameClock::AdvanceFrame(double dt) {
    if (dt != runLength) {
        runOrigin = frameTicks;
        runFrames = 0;
        runLength = dt;
    }
    ++runFrames;
    frameTicks = runOrigin + Ticks(runFrames, runLength);
}

void GameClock::RestartSteps() {
    stepOrigin = frameTicks;
    steps = 0;
}

void GameClock::SetStepLength(double seconds) {
    stepOrigin = StepTicks(steps);
    steps = 0;
    stepLength = seconds;
}

}  // namespace host
