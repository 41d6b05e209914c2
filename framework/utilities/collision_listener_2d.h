#pragma once
#include "host/scene/component.h"
#include "host/signals/event.h"

namespace Ravlo {

// The same four events under their 2D names. The host's physics runs on the floor plane, so
// both listeners hear the same callbacks.
class CollisionListener2D : public host::Component {
public:
    void OnCollisionEnter(host::Node& other) override { CollisionEnterEvent2D.Dispatch(other); }
    void OnCollisionExit(host::Node& other) override { CollisionExitEvent2D.Dispatch(other); }
    void OnTriggerEnter(host::Node& other) override { TriggerEnterEvent2D.Dispatch(other); }
    void OnTriggerExit(host::Node& other) override { TriggetExitEvent2D.Dispatch(other); }

    host::Event<host::Node&> CollisionEnterEvent2D;
    host::Event<host::Node&> CollisionExitEvent2D;
    host::Event<host::Node&> TriggerEnterEvent2D;
    host::Event<host::Node&> TriggetExitEvent2D;
};

}  // namespace Ravlo
