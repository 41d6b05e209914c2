/*
 * Hands the node's four physics callbacks on to the matching events through one shared helper.
 * Raise asks for listeners first, so an event nobody hears is never dispatched. The registration
 * at the end ties the class to the name "CollisionListener".
 */
#include "framework/utilities/collision_listener.h"

#include "host/scene/field_codec.h"

namespace Ravlo {
namespace {

void Raise(host::Event<host::Node&>& event, host::Node& other) {
    if (event.HasListeners()) {
        event.Dispatch(other);
    }
}

}  // namespace

void CollisionListener::OnCollisionEnter(host::Node& other) {
    Raise(CollisionEnterEvent, other);
}
void CollisionListener::OnCollisionExit(host::Node& other) {
    Raise(CollisionExitEvent, other);
}
void CollisionListener::OnTriggerEnter(host::Node& other) {
    Raise(TriggerEnterEvent, other);
}
void CollisionListener::OnTriggerExit(host::Node& other) {
    Raise(TriggetExitEvent, other);
}

}  // namespace Ravlo

LAPIDARY_REGISTER_COMPONENT(Ravlo::CollisionListener, "CollisionListener")
