/*
 * Hands an eased value between two numbers to a setter at each step; the owner node goes to the
 * base class and is not touched here.
 */
#include "host/tween/float_tween.h"

#include "host/scene/node.h"
#include "host/tween/tween_math.h"

namespace host {

FloatTween::FloatTween(Node& owner, float from, float to, float duration,
                       std::function<void(float)> apply)
    : Tween(NodeRef(owner), duration, Ease::OutQuad), from(from), to(to), apply(std::move(apply)) {}

void FloatTween::ApplyAt(Node& /*owner*/, float cycleTime, bool /*jump*/) {
    // Calling an empty std::function would throw.
    if (apply) {
        apply(TweenLerp(from, to, Progress(cycleTime)));
    }
}

}  // namespace host
