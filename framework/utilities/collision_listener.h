#pragma once
#include "host/scene/component.h"
#include "host/signals/event.h"

namespace Ravlo {

// Passes the physics callbacks of its node on as events carrying the other node.
class CollisionListener : public host::Component {
public:
    void OnCollisionEnter(host::Node& other) override { CollisionEnterEvent.Dispatch(other); }
    void OnCollisionExit(host::Node& other) override { CollisionExitEvent.Dispatch(other); }
    void OnTriggerEnter(host::Node& other) override { TriggerEnterEvent.Dispatch(other); }
    void OnTriggerExit(host::Node& other) override { TriggetExitEvent.Dispatch(other); }

    host::Event<host::Node&> CollisionEnterEvent;
    host::Event<host::Node&> CollisionExitEvent;
    host::Event<host::Node&> TriggerEnterEvent;
    host::Event<host::Node&> TriggetExitEvent;
};

}  // namespace Ravlo
