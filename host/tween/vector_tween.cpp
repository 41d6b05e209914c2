/*
 * Blends a node's position or scale from the value it has at startup to a fixed end value. Startup
 * has to run before ApplyAt, which writes each blend back through the accessor pair that Read and
 * Write choose by property.
 */
#include "host/tween/vector_tween.h"

#include "host/scene/node.h"
#include "host/tween/tween_math.h"

namespace host {

VectorTween::VectorTween(Node& target, Property property, int axis, glm::vec3 to, float duration)
    : Tween(NodeRef(target), duration, Ease::OutQuad),
      property(property),
      axis(axis >= 0 && axis < 3 ? axis : allAxes),
      to(to) {}

void VectorTween::Startup(Node& target) {
    from = Read(target);
}

void VectorTween::ApplyAt(Node& target, float cycleTime, bool /*jump*/) {
    const float progress = Progress(cycleTime);
    if (axis == allAxes) {
        Write(target, TweenLerp(from, to, progress));
        return;
    }
    // The whole vector is read afresh at each step and one component replaced, so tweens on x and
    // y of the same node can run together without undoing each other.
    glm::vec3 value = Read(target);
    value[axis] = TweenLerp(from[axis], to[axis], progress);
    Write(target, value);
}

glm::vec3 VectorTween::Read(const Node& node) const {
    switch (property) {
        case Property::LocalPosition:
            return node.LocalPosition();
        case Property::Position:
            return node.Position();
        case Property::LocalScale:
            return node.LocalScale();
    }
    return node.LocalPosition();
}

void VectorTween::Write(Node& node, glm::vec3 value) const {
    switch (property) {
        case Property::LocalPosition:
            node.SetLocalPosition(value);
            return;
        case Property::Position:
            node.SetPosition(value);
            return;
        case Property::LocalScale:
            node.SetLocalScale(value);
            return;
    }
}

}  // namespace host
