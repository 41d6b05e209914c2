#pragma once
#include <cstdint>
#include <functional>
#include <memory>

#include "host/scene/node_ref.h"
#include "host/tween/ease.h"

namespace host {

class Tween;
using TweenHandle = std::shared_ptr<Tween>;

// One animation of a target node, made by the TweenEngine and advanced in its pass of the
// frame. It starts at the first pass after it was made (once its delay has run out), reading
// its start value from the target only then, and ends exactly on its end value. The fluent
// settings are meant for the frame in which the tween is made; delay and loops are fixed once
// it has started or has been put in a sequence.
class Tween : public std::enable_shared_from_this<Tween> {
public:
    Tween(const Tween&) = delete;
    Tween& operator=(const Tween&) = delete;
    virtual ~Tween() = default;

    Tween& SetEase(Ease value);
    Tween& SetDelay(float seconds);
    Tween& OnComplete(std::function<void()> callback);
    // loops: how many times to play (-1: forever); yoyo: every other loop runs backwards.
    Tween& SetLoops(int loops, bool yoyo = false);

    // Running: neither completed nor killed (a paused tween is still active).
    bool IsActive() const { return state == State::Running; }
    bool IsPlaying() const { return IsActive() && !paused; }
    // Resumes after Pause or after the engine rewound it.
    void Play();
    void Pause();
    // complete: jump to the end values and run the completion first. A tween whose target is
    // gone never runs its completion.
    void Kill(bool complete = false);

    // All loops without the delay; infinity for a tween that loops forever.
    float Duration() const;
    NodeRef Target() const { return target; }
    Ease GetEase() const { return ease; }
    float Delay() const { return delay; }
    int Loops() const { return loops; }
    bool IsNested() const { return nested; }

protected:
    Tween(NodeRef target, float cycleDuration, Ease ease);

    // Reads the start values from the target; runs once, when the tween first moves.
    virtual void Startup(Node& target) = 0;
    // Shows the state at `cycleTime` seconds into one loop (0..CycleDuration()) on the live
    // target. `jump` marks a move that skips the time between (a rewind, a restart of a loop,
    // a completion by Kill): sequences run no callbacks for it.
    virtual void ApplyAt(Node& target, float cycleTime, bool jump) = 0;
    // The tween has completed or was killed.
    virtual void Ended() {}

    float CycleDuration() const { return cycleDuration; }
    void SetCycleDuration(float seconds);
    // Eased progress through one loop, 0..1 (exactly 1 at its end).
    float Progress(float cycleTime) const;
    bool TargetAlive() const { return LiveTarget() != nullptr; }
    // The target, or nullptr once it is destroyed (even before it is freed).
    Node* LiveTarget() const;
    bool IsStarted() const { return started; }
    // Changes whenever the timeline is moved; a callback that rewinds or kills the tween
    // changes it, which tells an interrupted move to stop.
    std::uint64_t TimelineStamp() const { return stamp; }

private:
    friend class TweenEngine;
    friend class TweenSequence;

    enum class State { Running, Completed, Killed };
    struct Place {
        double cycle;
        double within;
    };

    // One frame of a top-level tween: target check, delay, move, completion.
    void Advance(double dt);
    void Rewind();
    // Moves to `time` seconds after the delay; false when the tween was killed, rewound or
    // otherwise moved by a callback during the move.
    bool GotoElapsed(double time, bool jump);
    // The same for a tween inside a sequence, which announces each time it reaches its end.
    void MoveNested(double time, bool jump);
    double FullDuration() const;
    Place Locate(double time) const;
    float CycleTimeOf(double cycle, double within) const;
    void Finish();
    void Die();

    NodeRef target;
    float cycleDuration;
    Ease ease;
    float delay = 0;
    int loops = 1;
    bool yoyo = false;
    std::function<void()> onComplete;
    State state = State::Running;
    bool paused = false;
    bool started = false;
    bool nested = false;
    bool reachedEnd = false;  // nested: its completion ran in this pass of the sequence
    double elapsedDelay = 0;
    double elapsed = 0;
    std::uint64_t stamp = 0;
};

}  // namespace host
