/*
 * Advances frame time and physics time by counting periods of one length from an origin, so
 * rounding does not build up while the length holds. When a length changes, the ticks reached
 * become the new origin. nextStep stays one period ahead of steps.
 */
#include "host/core/game_clock.h"

#include <cmath>

namespace host {

namespace {

constexpr std::int64_t kTwoSeconds = std::int64_t{2} << 32;  // in ticks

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

GameClock::TickCount::TickCount(double period) : period(period) {
    if (const std::int64_t rate = PerSecond(period)) {
        divisor = 2 * rate;
        rest = rate;  // rounds half up
        // For 1/60 s the divisor is 120, the quotient 71582788 and the rest 32; rest goes 60, 92,
        // 124, so the second period carries one extra tick.
        quotientStep = kTwoSeconds / divisor;
        restStep = kTwoSeconds % divisor;
    }
}

void GameClock::TickCount::Next() {
    ++count;
    if (divisor == 0) {
        ticks = std::llround(static_cast<double>(count) * period * kTicksPerSecond);
        return;
    }
    ticks += quotientStep;
    rest += restStep;
    if (rest >= divisor) {
        rest -= divisor;
        ++ticks;
    }
}

void GameClock::AdvanceFrame(double dt) {
    if (dt != run.Period()) {
        runOrigin = frameTicks;
        run = TickCount(dt);
    }
    run.Next();
    frameTicks = runOrigin + run.Ticks();
}

void GameClock::AdvanceStep() {
    steps = nextStep;
    nextStep.Next();
}

void GameClock::RestartSteps() {
    stepOrigin = frameTicks;
    steps = TickCount(steps.Period());
    nextStep = Following(steps);
}

void GameClock::SetStepLength(double seconds) {
    // Banks the time already stepped before the count restarts, so StepTime does not jump.
    stepOrigin += steps.Ticks();
    steps = TickCount(seconds);
    nextStep = Following(steps);
}

}  // namespace host
