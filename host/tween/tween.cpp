/*
 * Runs the clock of one tween. Advance spends the delay first, then GotoElapsed moves the playing
 * time, turns it into a loop and a position within that loop, and lets the subclass show it
 * through ApplyAt. Callbacks may kill, rewind or move the tween in the middle of this, so
 * GotoElapsed reports whether its move still stands, and completion depends on that answer. Finish
 * and Die end the tween, while MoveNested leaves it running at its end so that a sequence can play
 * it again.
 */
#include "host/tween/tween.h"

#include <algorithm>
#include <climits>
#include <cmath>
#include <limits>

#include "host/core/float_math.h"
#include "host/scene/node.h"

namespace host {

Tween::Tween(NodeRef target, float cycleDuration, Ease ease)
    : target(std::move(target)), cycleDuration(NonNegative(cycleDuration)), ease(ease) {}

Tween& Tween::SetEase(Ease value) {
    ease = value;
    return *this;
}

Tween& Tween::SetDelay(float seconds) {
    if (!started && !nested) {
        delay = NonNegative(seconds);
    }
    return *this;
}

Tween& Tween::OnComplete(std::function<void()> callback) {
    if (IsActive()) {
        onComplete = std::move(callback);
    }
    return *this;
}

Tween& Tween::SetLoops(int value, bool yoyoing) {
    if (!started && !nested) {
        // Any negative count means forever, and 0 becomes 1.
        loops = value < 0 ? -1 : std::max(value, 1);
        yoyo = yoyoing;
    }
    return *this;
}

void Tween::Play() {
    if (IsActive()) {
        paused = false;
    }
}

void Tween::Pause() {
    if (IsActive()) {
        paused = true;
    }
}

void Tween::Kill(bool complete) {
    if (state != State::Running) {
        return;
    }
    if (!complete || !TargetAlive()) {
        Die();
        return;
    }
    if (loops < 0 && cycleDuration > 0) {
        // A tween that loops forever completes where its current loop ends.
        const double current = std::floor(elapsed / cycleDuration) + 1;
        // With 1 s loops and 2.5 s played this gives 3, so FullDuration becomes 3 s instead of
        // infinity.
        loops = static_cast<int>(std::min(current, static_cast<double>(INT_MAX)));
    }
    if (GotoElapsed(FullDuration(), true)) {
        Finish();
    }
}

float Tween::Duration() const {
    return static_cast<float>(FullDuration());
}

void Tween::SetCycleDuration(float seconds) {
    cycleDuration = NonNegative(seconds);
}

float Tween::Progress(float cycleTime) const {
    if (cycleDuration <= 0) {
        return 1.0f;
    }
    return ApplyEase(ease, cycleTime / cycleDuration);
}

Node* Tween::LiveTarget() const {
    Node* node = target.Get();
    return node != nullptr && !node->IsDestroyed() ? node : nullptr;
}

void Tween::Advance(double dt) {
    if (state != State::Running) {
        return;
    }
    if (paused || elapsedDelay + dt < delay) {
        // Not moving this frame, but a destroyed target still ends it now.
        if (!TargetAlive()) {
            Die();
        } else if (!paused) {
            elapsedDelay += dt;
        }
        return;
    }
    double step = dt;
    if (elapsedDelay < delay) {
        // With a delay of 0.5 s, 0.45 s already waited and a frame of 0.1 s, 0.05 s is played.
        elapsedDelay += step;
        // What is left of this frame after the delay already counts as playing time.
        step = elapsedDelay - delay;
        elapsedDelay = delay;
    }
    if (GotoElapsed(elapsed + step, false) && elapsed >= FullDuration()) {
        Finish();
    }
}

void Tween::Rewind() {
    if (state != State::Running) {
        return;
    }
    paused = true;
    elapsedDelay = 0;
    reachedEnd = false;
    // `started` stays set, so a replay uses the start values read the first time. A tween that
    // never moved has nothing to put back.
    if (started) {
        GotoElapsed(0, true);
    }
}

bool Tween::GotoElapsed(double time, bool jump) {
    if (state != State::Running) {
        return false;
    }
    Node* node = LiveTarget();
    if (node == nullptr) {
        Die();
        return false;
    }
    // Held for the move: a callback on the way might even unload the scene.
    const std::shared_ptr<Node> keep = node->shared_from_this();
    const std::uint64_t mine = ++stamp;
    const auto undisturbed = [&] { return state == State::Running && stamp == mine; };
    if (!started) {
        started = true;
        Startup(*node);
    }
    const double from = elapsed;
    const double to = std::clamp(time, 0.0, FullDuration());
    // Stored before ApplyAt: a callback that rewinds sets its own time, which this move must not
    // overwrite afterwards.
    elapsed = to;
    const Place start = Locate(from);
    const Place end = Locate(to);
    // Whole loops skipped by one long step are not played: without yoyo, going from 0.9 to 3.2
    // with 1 s loops shows the end of loop 0, the start of loop 3, then 0.2 into it.
    if (!jump && to > from && end.cycle != start.cycle) {
        // Play out the loop being left, so a sequence reaches its last pieces and callbacks.
        ApplyAt(*node, CycleTimeOf(start.cycle, cycleDuration), false);
        if (!undisturbed()) {
            return false;
        }
        // The next yoyo loop begins where this one ended, so no jump is needed between them.
        const bool continuesBackwards = yoyo && end.cycle == start.cycle + 1;
        if (!continuesBackwards) {
            ApplyAt(*node, CycleTimeOf(end.cycle, 0), true);
            if (!undisturbed()) {
                return false;
            }
        }
    }
    ApplyAt(*node, CycleTimeOf(end.cycle, end.within), jump);
    return undisturbed();
}

void Tween::MoveNested(double time, bool jump) {
    if (!GotoElapsed(time, jump)) {
        return;
    }
    if (elapsed < FullDuration()) {
        reachedEnd = false;
        return;
    }
    // One completion per pass: further moves at the end stay silent until a move to an earlier
    // time clears reachedEnd.
    if (jump || reachedEnd) {
        return;
    }
    reachedEnd = true;
    // Copied, not moved: a looping sequence reaches this end again in its next loop.
    const std::function<void()> callback = onComplete;
    if (callback) {
        callback();
    }
}

double Tween::FullDuration() const {
    if (cycleDuration <= 0) {
        return 0;
    }
    if (loops < 0) {
        return std::numeric_limits<double>::infinity();
    }
    return static_cast<double>(cycleDuration) * loops;
}

Tween::Place Tween::Locate(double time) const {
    if (cycleDuration <= 0) {
        return {0, 0};
    }
    // The very end belongs to the last loop: 3 s of three 1 s loops is loop 2 at 1 s, not loop 3
    // at 0.
    if (time >= FullDuration()) {
        return {static_cast<double>(std::max(loops, 1) - 1), cycleDuration};
    }
    const double cycle = std::floor(time / cycleDuration);
    const double within =
        std::clamp(time - cycle * cycleDuration, 0.0, static_cast<double>(cycleDuration));
    return {cycle, within};
}

float Tween::CycleTimeOf(double cycle, double within) const {
    // Loops count from 0, so yoyo reverses the odd ones: 0.25 s into loop 1 of 1 s gives 0.75.
    const bool backwards = yoyo && std::fmod(cycle, 2.0) == 1.0;
    return static_cast<float>(backwards ? cycleDuration - within : within);
}

void Tween::Finish() {
    // The state changes and the callback moves to a local first, so a callback that kills this
    // tween finds it already over and cannot destroy the function being run.
    state = State::Completed;
    Ended();
    std::function<void()> callback = std::move(onComplete);
    onComplete = nullptr;
    if (callback) {
        callback();
    }
}

void Tween::Die() {
    state = State::Killed;
    onComplete = nullptr;
    Ended();
}

}  // namespace host
