#pragma once

namespace host {

// The stride's phase is time times a rate that grows with speed, so feeding the plain game
// clock makes the legs jump whenever the speed changes (and spin wildly late in a session,
// where a small change of rate times a large time is many cycles). This clock advances the
// phase by the rate of the moment instead and hands back the time that gives that phase at
// the current speed. One per character; put Time() in PoseInput with the same speed.
class PoseClock {
public:
    void Advance(float deltaTime, float speed);
    float Time() const;

private:
    // Whole cycles are dropped as they pass (the slowest pattern repeats every two cycles), so
    // precision does not decay over a long session.
    double cycles = 0.0;
    float speed = 0.0f;
};

}  // namespace host
