#pragma once
#include "framework/systems/game_system.h"
#include "framework/systems/i_initing.h"
#include "game/world/game_data.h"
#include "game/world/navigation_update_signal.h"
#include "host/signals/signal_subscription.h"

// Builds the walkable mesh for customers and assistants at the start of play, reports that
// play started, and marks the first launch in the save record.
class NavigationUpdateSystem : public Ravlo::GameSystem, public Ravlo::IIniting {
public:
    void OnInit() override;

    // The argument is not read: every request rebuilds the whole mesh.
    void NavigationUpdate(bool isUpdate);

    static void Describe(host::Fields<NavigationUpdateSystem>& fields) {
        Ravlo::GameSystem::Describe(fields);
    }

private:
    host::SignalSubscription<NavigationUpdateSignal> subscription;
};
