#pragma once
#include <chrono>

namespace host {

// When the next frame is due, at a steady rate: a run that fell behind starts afresh rather
// than racing to catch up, and one whose clock went back (the schedule then far ahead of it)
// never waits more than one frame.
class FramePacer {
public:
    using Clock = std::chrono::steady_clock;

    FramePacer(Clock::duration period, Clock::time_point start) : period(period), next(start) {}

    // The time to sleep until, given the time now; never more than one period from now.
    Clock::time_point Next(Clock::time_point now) {
        next += period;
        if (next < now - period || next > now + period) {
            next = next > now ? now + period : now;
        }
        return next;
    }

private:
    Clock::duration period;
    Clock::time_point next;
};

}  // namespace host
