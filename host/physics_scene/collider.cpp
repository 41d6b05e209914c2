/*
 * Hands a collider to the engine's physics when it is enabled and takes it out again when it is
 * disabled.
 */
#include "host/physics_scene/collider.h"

#include "host/app/engine.h"
#include "host/physics_scene/physics_module.h"

namespace host {

void Collider::OnEnable() {
    GetEngine().Physics().AddCollider(*this);
}

void Collider::OnDisable() {
    GetEngine().Physics().RemoveCollider(*this);
}

}  // namespace host

LAPIDARY_REGISTER_COMPONENT(host::BoxCollider, "BoxCollider")
LAPIDARY_REGISTER_COMPONENT(host::SphereCollider, "SphereCollider")
