#include "world/navigation_update_system.h"

#include "framework/bootstrap/bootstrap.h"
#include "host/app/engine.h"
#include "host/navigation_scene/navigation_module.h"
#include "host/store/analytics.h"
#include "world/navigation_update_signal.h"

void NavigationUpdateSystem::OnInit() {
    host::Engine& engine = GetEngine();
    auto& signal = engine.Signals().Get<NavigationUpdateSignal>();
    signal.RemoveListener(listenerId);
    listenerId = signal.AddListener(
        [self = host::ComponentRef<NavigationUpdateSystem>(this)](bool isUpdate) {
            if (NavigationUpdateSystem* system = self.Get()) {
                system->NavigationUpdate(isUpdate);
            }
        });
    NavigationUpdate(false);
    engine.GetAnalytics().GameplayStarted();
    if (player != nullptr && !player->gameLaunch) {
        engine.GetAnalytics().DesignEvent("first_game_launch", 0);
        player->gameLaunch = true;
        Ravlo::Bootstrap::SaveGame();
    }
}

void NavigationUpdateSystem::OnDestroy() {
    if (listenerId != 0) {
        GetEngine().Signals().Get<NavigationUpdateSignal>().RemoveListener(listenerId);
    }
}

void NavigationUpdateSystem::NavigationUpdate(bool /*isUpdate*/) {
    GetEngine().Navigation().Rebuild();
}

LAPIDARY_REGISTER_COMPONENT(NavigationUpdateSystem, "NavigationUpdateSystem")
