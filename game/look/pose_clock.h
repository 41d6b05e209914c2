#pragma once

// The stride's phase is time times a rate that grows with speed, so feeding the plain game
// clock makes the legs jump whenever the speed changes (and spin wildly late in a session,
// where a small change of rate times a large time is many cycles). This clock advances the
// phase by the rate of the moment instead, and eases the speed the way an animator blends
// between states, so that a sudden stop settles the legs rather than snapping them.
// One per character; draw it with PoseInput{clock.Speed(), carrying, clock.Time()}.
class PoseClock {
public:
    // `speed` is the wanted normalised speed (0..1) this frame.
    void Advance(float deltaTime, float speed);
    float Speed() const { return speed; }
    // The time that gives the accumulated phase at Speed().
    float Time() const;

private:
    // Whole cycles are dropped as they pass (the slowest pattern repeats every two cycles), so
    // precision does not decay over a long session.
    double cycles = 0.0;
    float speed = 0.0f;
};
