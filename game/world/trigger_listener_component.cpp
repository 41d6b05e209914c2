/*
 * Passes a contact on to the event's listeners, or does nothing when there are none.
 */
#include "game/world/trigger_listener_component.h"

#include "host/scene/field_codec.h"

void TriggerListenerComponent::Raise(NodeEvent& event, host::Node& other) {
    if (!event.HasListeners()) {
        return;
    }
    event.Dispatch(other);
}

LAPIDARY_REGISTER_COMPONENT(TriggerListenerComponent, "TriggerListenerComponent")
