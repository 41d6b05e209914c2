#pragma once
#include <functional>

#include "framework/data/game_data.h"
#include "host/scene/node.h"
#include "host/scene/node_ref.h"
#include "world/trigger_listener_component.h"

// A system's hold on the trigger events of the player's listener: the zone handlers it
// subscribed, dropped again when the system goes (or subscribes anew).
class ZoneSubscription {
public:
    using Handler = std::function<void(host::Node&)>;

    ZoneSubscription() = default;
    ZoneSubscription(const ZoneSubscription&) = delete;
    ZoneSubscription& operator=(const ZoneSubscription&) = delete;
    ~ZoneSubscription() { Clear(); }

    // Subscribes the given handlers (an empty one is left out) to the listener on
    // GameData.player; false when there is no player or it has no listener.
    bool Subscribe(const Ravlo::GameData& game, Handler enter, Handler stay, Handler exit);
    void Clear();

private:
    host::ComponentRef<TriggerListenerComponent> listener;
    int enterId = 0;
    int stayId = 0;
    int exitId = 0;
};
