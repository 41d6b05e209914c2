/*
 * Forwards a component's motion calls to the physics world under its bodyId, which enabling
 * obtains through AddBody and disabling gives up.
 */
#include "host/physics_scene/rigidbody.h"

#include "host/app/engine.h"
#include "host/physics_scene/physics_module.h"

namespace host {

void Rigidbody::OnEnable() {
    GetEngine().Physics().AddBody(*this);
}

void Rigidbody::OnDisable() {
    GetEngine().Physics().RemoveBody(*this);
}

glm::vec3 Rigidbody::Velocity() const {
    return GetEngine().Physics().World().Velocity(bodyId);
}

void Rigidbody::SetVelocity(glm::vec3 value) {
    GetEngine().Physics().World().SetVelocity(bodyId, value);
}

glm::vec3 Rigidbody::AngularVelocity() const {
    return {0, GetEngine().Physics().World().AngularVelocity(bodyId), 0};
}

void Rigidbody::SetAngularVelocity(glm::vec3 value) {
    // Bodies turn about the vertical axis only, so x and z are dropped.
    GetEngine().Physics().World().SetAngularVelocity(bodyId, value.y);
}

glm::quat Rigidbody::RotationNow() const {
    // Reads the node, so a MoveRotation shows only after a step has written the pose back.
    return GetNode().Rotation();
}

void Rigidbody::MoveRotation(glm::quat rotation) {
    // Same heading convention as PhysicsModule::YawOf; tilt is discarded.
    const glm::vec3 forward = rotation * glm::vec3(0, 0, 1);
    GetEngine().Physics().World().MoveRotation(bodyId, std::atan2(forward.x, forward.z));
}

}  // namespace host

LAPIDARY_REGISTER_COMPONENT(host::Rigidbody, "Rigidbody")
