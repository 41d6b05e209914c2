/*
 * Makes tweens, keeps them in one list and moves them in each Animate pass. The factory methods
 * only build a tween and append it through Add; its start values are read at its first move. Code
 * run by a tween may call back in here to make, kill or rewind tweens or to unload the scene, so
 * the per-node methods walk a copied list, Animate walks by index, and SceneUnloading changes
 * `unloads` to stop a pass under way. Ended tweens stay listed until a pass sweeps them out.
 */
#include "host/tween/tween_engine.h"

#include <algorithm>
#include <cmath>

#include "host/scene/node.h"
#include "host/tween/float_tween.h"
#include "host/tween/rotation_tween.h"
#include "host/tween/vector_tween.h"
#include "host/tween/wave_tween.h"

namespace host {

TweenEngine::TweenEngine(std::uint64_t seed) : random(seed) {}

TweenEngine::~TweenEngine() {
    // Handles held elsewhere can outlive the engine; this ends their tweens and drops the
    // callbacks.
    SceneUnloading();
}

template <class T>
std::shared_ptr<T> TweenEngine::Add(std::shared_ptr<T> tween) {
    tweens.push_back(tween);
    return tween;
}

TweenHandle TweenEngine::LocalMove(Node& target, glm::vec3 to, float duration) {
    return Add(std::make_shared<VectorTween>(target, VectorTween::Property::LocalPosition,
                                             VectorTween::allAxes, to, duration));
}

// The axis number and the filled slot of the vector go together: 0 with x here, 1 with y and 2
// with z below.
TweenHandle TweenEngine::LocalMoveX(Node& target, float to, float duration) {
    return Add(std::make_shared<VectorTween>(target, VectorTween::Property::LocalPosition, 0,
                                             glm::vec3(to, 0, 0), duration));
}

TweenHandle TweenEngine::LocalMoveY(Node& target, float to, float duration) {
    return Add(std::make_shared<VectorTween>(target, VectorTween::Property::LocalPosition, 1,
                                             glm::vec3(0, to, 0), duration));
}

TweenHandle TweenEngine::LocalMoveZ(Node& target, float to, float duration) {
    return Add(std::make_shared<VectorTween>(target, VectorTween::Property::LocalPosition, 2,
                                             glm::vec3(0, 0, to), duration));
}

TweenHandle TweenEngine::Move(Node& target, glm::vec3 to, float duration) {
    return Add(std::make_shared<VectorTween>(target, VectorTween::Property::Position,
                                             VectorTween::allAxes, to, duration));
}

TweenHandle TweenEngine::MoveX(Node& target, float to, float duration) {
    return Add(std::make_shared<VectorTween>(target, VectorTween::Property::Position, 0,
                                             glm::vec3(to, 0, 0), duration));
}

TweenHandle TweenEngine::MoveY(Node& target, float to, float duration) {
    return Add(std::make_shared<VectorTween>(target, VectorTween::Property::Position, 1,
                                             glm::vec3(0, to, 0), duration));
}

TweenHandle TweenEngine::MoveZ(Node& target, float to, float duration) {
    return Add(std::make_shared<VectorTween>(target, VectorTween::Property::Position, 2,
                                             glm::vec3(0, 0, to), duration));
}

TweenHandle TweenEngine::Scale(Node& target, float to, float duration) {
    return Scale(target, glm::vec3(to), duration);
}

TweenHandle TweenEngine::Scale(Node& target, glm::vec3 to, float duration) {
    return Add(std::make_shared<VectorTween>(target, VectorTween::Property::LocalScale,
                                             VectorTween::allAxes, to, duration));
}

TweenHandle TweenEngine::PunchScale(Node& target, glm::vec3 punch, float duration, int vibrato,
                                    float elasticity) {
    return Add(WaveTween::Punch(target, WaveTween::Property::LocalScale, punch, duration, vibrato,
                                elasticity));
}

TweenHandle TweenEngine::ShakePosition(Node& target, float duration, glm::vec3 strength,
                                       int vibrato, float randomness) {
    return Add(WaveTween::Shake(target, WaveTween::Property::LocalPosition, duration, strength,
                                vibrato, randomness, random));
}

// This constructor sets Euler mode by itself; the quaternion methods below have to name their
// mode, which decides the space read and written.
TweenHandle TweenEngine::LocalRotate(Node& target, glm::vec3 eulerDegrees, float duration) {
    return Add(std::make_shared<RotationTween>(target, eulerDegrees, duration));
}

TweenHandle TweenEngine::LocalRotateQuaternion(Node& target, glm::quat to, float duration) {
    return Add(std::make_shared<RotationTween>(target, RotationTween::Mode::LocalQuaternion, to,
                                               duration));
}

TweenHandle TweenEngine::Rotate(Node& target, glm::quat to, float duration) {
    return Add(std::make_shared<RotationTween>(target, RotationTween::Mode::WorldQuaternion, to,
                                               duration));
}

// Destroying the owner stops the calls to `apply`, because the tween checks its target before each
// move.
TweenHandle TweenEngine::Float(Node& owner, float from, float to, float duration,
                               std::function<void(float)> apply) {
    return Add(std::make_shared<FloatTween>(owner, from, to, duration, std::move(apply)));
}

std::shared_ptr<TweenSequence> TweenEngine::Sequence(Node& owner) {
    return Add(std::make_shared<TweenSequence>(owner));
}

std::vector<TweenHandle> TweenEngine::TweensOf(const Node& target) const {
    std::vector<TweenHandle> found;
    for (const TweenHandle& tween : tweens) {
        // Ended tweens may still be listed until the next sweep, and nested ones are left to the
        // sequence that moves them.
        if (tween->IsActive() && !tween->IsNested() && tween->Target().Get() == &target) {
            found.push_back(tween);
        }
    }
    return found;
}

int TweenEngine::Kill(const Node& target, bool complete) {
    int killed = 0;
    // TweensOf returns its own list of handles, so completions may add tweens during the loop;
    // those new ones are not killed here.
    for (const TweenHandle& tween : TweensOf(target)) {
        // An earlier completion may already have killed this one.
        if (tween->IsActive()) {
            tween->Kill(complete);
            ++killed;
        }
    }
    return killed;
}

int TweenEngine::Rewind(const Node& target) {
    int rewound = 0;
    for (const TweenHandle& tween : TweensOf(target)) {
        if (tween->IsActive()) {
            tween->Rewind();
            ++rewound;
        }
    }
    return rewound;
}

int TweenEngine::CountOf(const Node& target) const {
    return static_cast<int>(TweensOf(target).size());
}

int TweenEngine::ActiveCount() const {
    // Tweens that ended or were nested since the last sweep are still listed, so the size alone
    // could be too high.
    return static_cast<int>(std::count_if(tweens.begin(), tweens.end(), [](const TweenHandle& t) {
        return t->IsActive() && !t->IsNested();
    }));
}

void TweenEngine::Animate(float dt) {
    // A negative or non-finite frame time counts as 0 rather than skipping the pass, so new tweens
    // without a delay still start and those with destroyed targets still end.
    const double step = std::isfinite(dt) && dt > 0 ? dt : 0.0;
    const std::uint64_t pass = unloads;
    // Tweens made by callbacks during the pass are appended behind `count`: they first move in
    // the next pass, with their start values read then.
    const std::size_t count = tweens.size();
    // A callback that unloads the scene empties the list, and `count` would then reach past its
    // end; the changed `unloads` ends the loop first.
    for (std::size_t i = 0; i < count && pass == unloads; ++i) {
        const TweenHandle tween = tweens[i];  // a copy: callbacks may grow the list
        if (!tween->IsNested()) {
            tween->Advance(step);
        }
    }
    // Swept only after the loop, so that indexes hold during it. A tween nested since it was made
    // goes too, as its sequence moves it now.
    tweens.erase(
        std::remove_if(tweens.begin(), tweens.end(),
                       [](const TweenHandle& t) { return !t->IsActive() || t->IsNested(); }),
        tweens.end());
}

void TweenEngine::SceneUnloading() {
    ++unloads;
    std::vector<TweenHandle> dropped;
    // Swapped out first, so nothing set off by an ending tween can alter the list being walked.
    dropped.swap(tweens);
    for (const TweenHandle& tween : dropped) {
        if (tween->IsActive()) {
            // Ends without completing: no end values are applied and the completion callback does
            // not run.
            tween->Die();
        }
    }
}

}  // namespace host
