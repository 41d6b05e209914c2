#pragma once
#include "host/scene/component.h"
#include "host/scene/node.h"
#include "host/signals/event.h"

// Hands the physics contacts of the player's body to the zone handlers of the systems, each
// event carrying the other node. Stay is raised once per physics step while overlapping.
class TriggerListenerComponent : public host::Component {
public:
    using NodeEvent = host::Event<host::Node&>;

    NodeEvent OnTriggerEnterEvent;
    NodeEvent OnTriggerStayEvent;
    NodeEvent OnTriggerExitEvent;
    NodeEvent OnCollisionEnterEvent;
    NodeEvent OnCollisionStayEvent;
    NodeEvent OnCollisionExitEvent;

    void OnTriggerEnter(host::Node& other) override { Raise(OnTriggerEnterEvent, other); }
    void OnTriggerStay(host::Node& other) override { Raise(OnTriggerStayEvent, other); }
    void OnTriggerExit(host::Node& other) override { Raise(OnTriggerExitEvent, other); }
    void OnCollisionEnter(host::Node& other) override { Raise(OnCollisionEnterEvent, other); }
    void OnCollisionStay(host::Node& other) override { Raise(OnCollisionStayEvent, other); }
    void OnCollisionExit(host::Node& other) override { Raise(OnCollisionExitEvent, other); }

private:
    static void Raise(NodeEvent& event, host::Node& other);
};
