#pragma once
#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

#include "host/physics/physics_id.h"
#include "host/scene/component.h"
#include "host/scene/field_codec.h"

namespace host {

enum class RigidbodyType { Static = 0, Kinematic = 1, Dynamic = 2 };

// A physics body on the floor plane. The node follows the body after each physics step; the
// colliders of this node and of descendants without a body of their own belong to it.
class Rigidbody : public Component {
public:
    RigidbodyType bodyType = RigidbodyType::Dynamic;

    static void Describe(Fields<Rigidbody>& fields) {
        fields.Add("bodyType", &Rigidbody::bodyType);
    }

    glm::vec3 Velocity() const;
    void SetVelocity(glm::vec3 value);
    glm::vec3 AngularVelocity() const;  // about the vertical axis, in y (radians per second)
    void SetAngularVelocity(glm::vec3 value);
    glm::quat RotationNow() const;
    // The heading (about the vertical axis) is reached at the end of the next physics step.
    void MoveRotation(glm::quat rotation);

    void OnEnable() override;
    void OnDisable() override;

    BodyId bodyId;  // in the physics world; none while not live
};

}  // namespace host

LAPIDARY_ENUM_NAMES(host::RigidbodyType, {host::RigidbodyType::Static, "Static"},
                    {host::RigidbodyType::Kinematic, "Kinematic"},
                    {host::RigidbodyType::Dynamic, "Dynamic"})
