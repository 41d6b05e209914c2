/*
 * Rebuilds the navigation mesh at init and again on each update signal, then reports the start of
 * play and, once per save record, the first launch.
 */
#include "game/world/navigation_update_system.h"

#include "framework/bootstrap/bootstrap.h"
#include "game/world/navigation_update_signal.h"
#include "host/app/engine.h"
#include "host/navigation_scene/navigation_module.h"
#include "host/store/analytics.h"

void NavigationUpdateSystem::OnInit() {
    host::Engine& engine = GetEngine();
    subscription.Subscribe(GetEngine().Signals(), *this, &NavigationUpdateSystem::NavigationUpdate);
    NavigationUpdate(false);
    engine.GetAnalytics().GameplayStarted();
    if (player != nullptr && !player->gameLaunch) {
        engine.GetAnalytics().DesignEvent("first_game_launch", 0);
        // The flag is set before saving so that the saved record carries it; later launches from
        // that record then skip this block.
        player->gameLaunch = true;
        Ravlo::Bootstrap::Of(GetEngine()).SaveGame();
    }
}

void NavigationUpdateSystem::NavigationUpdate(bool /*isUpdate*/) {
    GetEngine().Navigation().Rebuild();
}

LAPIDARY_REGISTER_COMPONENT(NavigationUpdateSystem, "NavigationUpdateSystem")
