/*
 * Attaches up to three handlers to the player's trigger events and remembers their ids, so that
 * Clear can detach exactly those.
 */
#include "game/world/zone_subscription.h"

bool ZoneSubscription::Subscribe(const Ravlo::GameData& game, Handler enter, Handler stay,
                                 Handler exit) {
    // Drops the earlier handlers first, so subscribing twice does not call them twice; they stay
    // dropped even if no listener is found below.
    Clear();
    host::Node* player = game.player.Get();
    TriggerListenerComponent* found =
        player != nullptr ? player->GetComponent<TriggerListenerComponent>() : nullptr;
    if (found == nullptr) {
        return false;
    }
    listener = found;
    if (enter) {
        enterId = found->OnTriggerEnterEvent.AddListener(std::move(enter));
    }
    if (stay) {
        stayId = found->OnTriggerStayEvent.AddListener(std::move(stay));
    }
    if (exit) {
        exitId = found->OnTriggerExitEvent.AddListener(std::move(exit));
    }
    return true;
}

void ZoneSubscription::Clear() {
    // If the listener is already gone, only the stored state is reset.
    if (TriggerListenerComponent* found = listener.Get()) {
        found->OnTriggerEnterEvent.RemoveListener(enterId);
        found->OnTriggerStayEvent.RemoveListener(stayId);
        found->OnTriggerExitEvent.RemoveListener(exitId);
    }
    listener = nullptr;
    enterId = stayId = exitId = 0;
}
