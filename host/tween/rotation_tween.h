#pragma once
#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

#include "host/tween/tween.h"

namespace host {

// Turns a node: to local Euler angles (each axis the short way round, as the angles read),
// or along the shortest arc to a local or world rotation.
class RotationTween : public Tween {
public:
    enum class Mode { LocalEuler, LocalQuaternion, WorldQuaternion };

    RotationTween(Node& target, glm::vec3 toEulerDegrees, float duration);
    RotationTween(Node& target, Mode mode, glm::quat to, float duration);

protected:
    void Startup(Node& target) override;
    void ApplyAt(Node& target, float cycleTime, bool jump) override;

private:
    void Write(Node& node, glm::quat value) const;

    Mode mode;
    glm::quat from{1, 0, 0, 0};
    glm::quat to{1, 0, 0, 0};
    glm::vec3 fromEuler{0};
    glm::vec3 eulerChange{0};
    glm::vec3 toEuler{0};
};

}  // namespace host
