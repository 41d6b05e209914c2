#pragma once

// When a game-time stamp (a system's next step) has come. The physics step adds a float
// 0.02 s to the clock each time, so fifty steps fall short of a 1 s stamp by a few tens of
// nanoseconds; without some slack every cooldown that is a whole number of steps would slip
// by one step.
class Cooldown {
public:
    static constexpr double slack = 1e-5;  // seconds; far below one frame

    static bool IsDue(double stamp, double now) { return stamp <= now + slack; }
};
