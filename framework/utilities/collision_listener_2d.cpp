#include "framework/utilities/collision_listener_2d.h"

#include "host/scene/field_codec.h"

namespace Ravlo {
namespace {

void Raise(host::Event<host::Node&>& event, host::Node& other) {
    if (event.HasListeners()) {
        event.Dispatch(other);
    }
}

}  // namespace

void CollisionListener2D::OnCollisionEnter(host::Node& other) {
    Raise(CollisionEnterEvent2D, other);
}
void CollisionListener2D::OnCollisionExit(host::Node& other) {
    Raise(CollisionExitEvent2D, other);
}
void CollisionListener2D::OnTriggerEnter(host::Node& other) {
    Raise(TriggerEnterEvent2D, other);
}
void CollisionListener2D::OnTriggerExit(host::Node& other) {
    Raise(TriggetExitEvent2D, other);
}

}  // namespace Ravlo

LAPIDARY_REGISTER_COMPONENT(Ravlo::CollisionListener2D, "CollisionListener2D")
