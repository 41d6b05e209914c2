/*
 * Runs the whole-game operations, mostly by dispatching events to listeners. A state change
 * records the outgoing state and announces the requested one without assigning currentState. A
 * restart deactivates the states, saves, then empties the pools.
 */
#include "framework/bootstrap/bootstrap_context.h"

#include "framework/bootstrap/bootstrap.h"
#include "framework/pooling/pooling_system.h"
#include "host/app/engine.h"

namespace Ravlo {

void BootstrapContext::SaveGame() {
    if (OnSaveEvent.HasListeners()) {
        OnSaveEvent.Dispatch();
    }
}

void BootstrapContext::ChangeGameState(EGamestate type) {
    // Read before the dispatch, since a listener may replace currentState.
    lastState = GetCurrentGamestate();
    if (OnStateChangedEvent.HasListeners()) {
        OnStateChangedEvent.Dispatch(type);
    }
}

void BootstrapContext::GameRestart(int sceneIndex) {
    // A copy, so a Deactivate that alters gameStates cannot invalidate this loop.
    const std::vector<std::shared_ptr<GameState>> states = gameStates;
    for (const auto& state : states) {
        state->Deactivate(true);
    }
    const bool hasRunningScene = running.Get() != nullptr;
    if (hasRunningScene) {
        engine.Signals().Clear();
    }
    SaveGame();
    Pooling::PoolingSystem::Of(engine).Clear();
    if (hasRunningScene) {
        engine.LoadScene(sceneIndex);
    }
}

EGamestate BootstrapContext::GetCurrentGamestate() const {
    return currentState != nullptr ? currentState->Type : EGamestate{};
}

GameSystem* BootstrapContext::FindSystem(std::type_index type) const {
    // The first entry with the key decides: if its reference gives null, GetSystem reports the
    // system missing.
    for (const auto& [key, system] : systems) {
        if (key == type) {
            return system.Get();
        }
    }
    return nullptr;
}

void BootstrapContext::ReportMissingSystem(const std::string& className) {
    if (running.Get() != nullptr) {
        engine.Fail("no system of class '" + className + "' is registered");
    }
}

}  // namespace Ravlo
