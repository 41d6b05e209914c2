/*
 * Turns a node from the rotation it has when the tween first moves to a given one. Startup reads
 * the start in the space the mode names, ApplyAt blends from it, and Write puts quaternions back
 * in that same space; Euler mode blends each angle by itself instead.
 */
#include "host/tween/rotation_tween.h"

#include <cmath>

#include "host/scene/node.h"

namespace host {
namespace {

// The change from one angle to another, the short way round: in -180..180.
float ShortestTurn(float from, float to) {
    // fmod keeps the sign, so 350 to 10 gives -340, which the correction below makes a turn of
    // +20.
    float change = std::fmod(to - from, 360.0f);
    if (change > 180.0f) {
        change -= 360.0f;
    } else if (change < -180.0f) {
        change += 360.0f;
    }
    return change;
}

}  // namespace

RotationTween::RotationTween(Node& target, glm::vec3 toEulerDegrees, float duration)
    : Tween(NodeRef(target), duration, Ease::OutQuad),
      mode(Mode::LocalEuler),
      toEuler(toEulerDegrees) {}

RotationTween::RotationTween(Node& target, Mode mode, glm::quat to, float duration)
    : Tween(NodeRef(target), duration, Ease::OutQuad), mode(mode), to(glm::normalize(to)) {
    if (!std::isfinite(glm::dot(this->to, this->to))) {
        this->to = glm::quat(1, 0, 0, 0);  // a zero quaternion names no rotation
    }
}

void RotationTween::Startup(Node& target) {
    // Euler mode needs this as well, for the step at progress 0.
    from = mode == Mode::WorldQuaternion ? target.Rotation() : target.LocalRotation();
    if (mode == Mode::LocalEuler) {
        fromEuler = target.LocalEulerAngles();
        for (int i = 0; i < 3; ++i) {
            eulerChange[i] = ShortestTurn(fromEuler[i], toEuler[i]);
        }
    }
}

void RotationTween::ApplyAt(Node& target, float cycleTime, bool /*jump*/) {
    const float progress = Progress(cycleTime);
    if (progress == 0.0f) {
        Write(target, from);  // the very rotation it started from, not a round trip via angles
        return;
    }
    if (mode == Mode::LocalEuler) {
        // The end angles are set as given, since the sum may be a whole turn off: 350 + 20 is 370,
        // not 10.
        target.SetLocalEulerAngles(progress == 1.0f ? toEuler : fromEuler + eulerChange * progress);
        return;
    }
    if (progress == 1.0f) {
        Write(target, to);
        return;
    }
    Write(target, glm::normalize(glm::slerp(from, to, progress)));
}

void RotationTween::Write(Node& node, glm::quat value) const {
    if (mode == Mode::WorldQuaternion) {
        node.SetRotation(value);
    } else {
        node.SetLocalRotation(value);
    }
}

}  // namespace host
