/*
 * Maps linear progress to eased progress: ApplyEase settles both ends itself and hands only times
 * strictly between 0 and 1 to the curves, so they need no end handling of their own.
 */
#include "host/tween/ease.h"

namespace host {
namespace {

// n1 is d1 squared, which makes the arcs meet at 1: at t = 2 / 2.75 the second one gives 7.5625 *
// (0.5 / 2.75)^2 + 0.75 = 0.25 + 0.75.
float OutBounce(float t) {
    constexpr float n1 = 7.5625f;
    constexpr float d1 = 2.75f;
    if (t < 1.0f / d1) {
        return n1 * t * t;
    }
    if (t < 2.0f / d1) {
        t -= 1.5f / d1;
        return n1 * t * t + 0.75f;
    }
    if (t < 2.5f / d1) {
        t -= 2.25f / d1;
        return n1 * t * t + 0.9375f;
    }
    t -= 2.625f / d1;
    return n1 * t * t + 0.984375f;
}

float OutBack(float t) {
    constexpr float overshoot = 1.70158f;
    // The result passes 1 on the way, peaking near 1.1 around t = 0.58.
    const float u = t - 1.0f;
    return 1.0f + (overshoot + 1.0f) * u * u * u + overshoot * u * u;
}

}  // namespace

float ApplyEase(Ease ease, float t) {
    // Written so that NaN falls into the first branch rather than reaching the curves.
    if (!(t > 0.0f)) {
        return 0.0f;
    }
    if (t >= 1.0f) {
        return 1.0f;
    }
    switch (ease) {
        case Ease::Linear:
            return t;
        case Ease::OutQuad:
            return t * (2.0f - t);
        case Ease::OutBounce:
            return OutBounce(t);
        case Ease::InQuad:
            return t * t;
        case Ease::InOutQuad:
            if (t < 0.5f) {
                return 2.0f * t * t;
            }
            return 1.0f - 2.0f * (1.0f - t) * (1.0f - t);
        case Ease::OutBack:
            return OutBack(t);
    }
    return t;
}

}  // namespace host
