#pragma once
#include <functional>

#include "game/world/game_data.h"
#include "game/world/trigger_listener_component.h"
#include "host/scene/node.h"
#include "host/scene/node_ref.h"

// A station system's hold on the player's trigger events: the zone handlers it subscribed
// at init, dropped again when the system goes or subscribes anew (a second init).
class ZoneSubscription {
public:
    using Handler = std::function<void(host::Node&)>;

    ZoneSubscription() = default;
    ZoneSubscription(const ZoneSubscription&) = delete;
    ZoneSubscription& operator=(const ZoneSubscription&) = delete;
    ~ZoneSubscription() { Clear(); }

    // Subscribes the handlers given (an empty one is left out) to the listener on
    // GameData.player; false when there is no player or it has no listener.
    bool Subscribe(const Ravlo::GameData& game, Handler enter, Handler stay, Handler exit);
    void Clear();

    // A handler that calls `method` on the system while it lives.
    template <class System>
    static Handler To(System& system, void (System::*method)(host::Node&)) {
        return [self = host::ComponentRef<System>(system), method](host::Node& other) {
            if (System* live = self.Get()) {
                (live->*method)(other);
            }
        };
    }

private:
    host::ComponentRef<TriggerListenerComponent> listener;
    int enterId = 0;
    int stayId = 0;
    int exitId = 0;
};
