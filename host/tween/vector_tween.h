#pragma once
#include <glm/glm.hpp>

#include "host/tween/tween.h"

namespace host {

// Moves or scales a node towards a vector, on all three axes or on one.
class VectorTween : public Tween {
public:
    enum class Property { LocalPosition, Position, LocalScale };
    static constexpr int allAxes = -1;

    // axis: 0, 1 or 2 to animate only x, y or z (the others follow the target as it is).
    VectorTween(Node& target, Property property, int axis, glm::vec3 to, float duration);

protected:
    void Startup(Node& target) override;
    void ApplyAt(Node& target, float cycleTime, bool jump) override;

private:
    glm::vec3 Read(const Node& node) const;
    void Write(Node& node, glm::vec3 value) const;

    Property property;
    int axis;
    glm::vec3 from{0};
    glm::vec3 to;
};

}  // namespace host
