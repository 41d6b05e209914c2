#pragma once
#include <cstdint>
#include <functional>
#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>
#include <memory>
#include <vector>

#include "host/app/engine_module.h"
#include "host/core/random.h"
#include "host/tween/tween.h"
#include "host/tween/tween_sequence.h"

namespace host {

class Node;

// Makes tweens and advances them once a frame, after the routine pass. A tween made during a
// frame first moves in that frame's pass (or the next one, when it is made inside the pass).
// Every tween has a target node; once that node is destroyed the tween is killed without its
// completion. Callbacks run inside the pass and may make or kill tweens freely. The calls by
// target see the tweens that run on their own, not the pieces inside sequences.
class TweenEngine : public EngineModule {
public:
    // The seed drives the shake directions, so that runs repeat exactly.
    explicit TweenEngine(std::uint64_t seed);
    TweenEngine(const TweenEngine&) = delete;
    TweenEngine& operator=(const TweenEngine&) = delete;
    ~TweenEngine() override;

    TweenHandle LocalMove(Node& target, glm::vec3 to, float duration);
    TweenHandle LocalMoveX(Node& target, float to, float duration);
    TweenHandle LocalMoveY(Node& target, float to, float duration);
    TweenHandle LocalMoveZ(Node& target, float to, float duration);
    TweenHandle Move(Node& target, glm::vec3 to, float duration);  // world position
    TweenHandle MoveX(Node& target, float to, float duration);     // world axes
    TweenHandle MoveY(Node& target, float to, float duration);
    TweenHandle MoveZ(Node& target, float to, float duration);
    TweenHandle Scale(Node& target, float to, float duration);  // uniform local scale
    TweenHandle Scale(Node& target, glm::vec3 to, float duration);
    // Swings the local scale out along `punch` and back, `vibrato` times per second, ending on
    // the start scale; elasticity (0..1) is how far back past the start each swing goes.
    TweenHandle PunchScale(Node& target, glm::vec3 punch, float duration, int vibrato = 10,
                           float elasticity = 1);
    // Shakes the local position about its start, up to `strength` per axis, fading out;
    // randomness (0..180 degrees) is how far each swing may stray from straight back.
    TweenHandle ShakePosition(Node& target, float duration, glm::vec3 strength, int vibrato = 10,
                              float randomness = 90);
    TweenHandle LocalRotate(Node& target, glm::vec3 eulerDegrees, float duration);
    TweenHandle LocalRotateQuaternion(Node& target, glm::quat to, float duration);
    TweenHandle Rotate(Node& target, glm::quat to, float duration);  // world rotation
    // Any value: `apply` receives it at every step; `owner` bounds the tween's life.
    TweenHandle Float(Node& owner, float from, float to, float duration,
                      std::function<void(float)> apply);
    std::shared_ptr<TweenSequence> Sequence(Node& owner);

    // Kills every tween of the target; returns how many were running.
    int Kill(const Node& target, bool complete = false);
    // Every tween of the target goes back to its start values (its delay to be waited again)
    // and pauses; Tween::Play resumes it. Returns how many.
    int Rewind(const Node& target);
    int CountOf(const Node& target) const;
    int ActiveCount() const;

    void Animate(float dt) override;
    // Drops every tween without running any callback.
    void SceneUnloading() override;

private:
    template <class T>
    std::shared_ptr<T> Add(std::shared_ptr<T> tween);
    // The running, top-level tweens of a target, as a snapshot (callbacks may change the list).
    std::vector<TweenHandle> TweensOf(const Node& target) const;

    std::vector<TweenHandle> tweens;
    Random random;
    std::uint64_t unloads = 0;  // tells a pass that a callback emptied the list under it
};

}  // namespace host
