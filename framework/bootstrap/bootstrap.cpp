#include "framework/bootstrap/bootstrap.h"

#include "framework/pooling/pooling_system.h"
#include "framework/ui/ui_manager.h"
#include "host/app/engine.h"

namespace Ravlo {

EGamestate Bootstrap::lastState{};
std::shared_ptr<GameState> Bootstrap::currentState;
std::vector<std::shared_ptr<GameState>> Bootstrap::gameStates;
Bootstrap::SystemRegistry Bootstrap::systems;
std::vector<std::shared_ptr<host::Asset>> Bootstrap::itemsToInject;
host::Event<> Bootstrap::OnSaveEvent;
host::Event<> Bootstrap::OnGamePreStartEvent;
host::Event<> Bootstrap::OnGameStartEvent;
host::Event<EGamestate> Bootstrap::OnStateChangedEvent;
host::ComponentRef<Bootstrap> Bootstrap::running;

void Bootstrap::Awake() {
    OnSaveEvent.Clear();
    OnGamePreStartEvent.Clear();
    OnGameStartEvent.Clear();
    OnStateChangedEvent.Clear();
    running = this;
}

void Bootstrap::Start() {
    if (config != nullptr) {
        itemsToInject.push_back(config);
    }
    if (game != nullptr) {
        itemsToInject.push_back(game);
    }
    if (OnGamePreStartEvent.HasListeners()) {
        OnGamePreStartEvent.Dispatch();
    }
    if (OnGameStartEvent.HasListeners()) {
        OnGameStartEvent.Dispatch();
    }
}

// The state is held for the whole pass: a change requested by a system replaces
// currentState while the old state is still walking its lists.
void Bootstrap::Update() {
    if (const std::shared_ptr<GameState> state = currentState) {
        state->RunUpdate();
    }
}

void Bootstrap::FixedUpdate() {
    if (const std::shared_ptr<GameState> state = currentState) {
        state->RunFixedUpdate();
    }
}

void Bootstrap::SaveGame() {
    if (OnSaveEvent.HasListeners()) {
        OnSaveEvent.Dispatch();
    }
}

void Bootstrap::ChangeGameState(EGamestate type) {
    lastState = GetCurrentGamestate();
    if (OnStateChangedEvent.HasListeners()) {
        OnStateChangedEvent.Dispatch(type);
    }
}

void Bootstrap::GameRestart(int sceneIndex) {
    const std::vector<std::shared_ptr<GameState>> states = gameStates;
    for (const auto& state : states) {
        state->Deactivate(true);
    }
    Bootstrap* bootstrap = running.Get();
    if (bootstrap != nullptr) {
        bootstrap->GetEngine().Signals().Clear();
    }
    SaveGame();
    Pooling::PoolingSystem::Clear();
    if (bootstrap != nullptr) {
        bootstrap->GetEngine().LoadScene(sceneIndex);
    }
}

EGamestate Bootstrap::GetCurrentGamestate() {
    return currentState != nullptr ? currentState->Type : EGamestate{};
}

GameSystem* Bootstrap::FindSystem(std::type_index type) {
    for (const auto& [key, system] : systems) {
        if (key == type) {
            return system.Get();
        }
    }
    return nullptr;
}

void Bootstrap::ReportMissingSystem(const std::string& className) {
    if (Bootstrap* bootstrap = running.Get()) {
        bootstrap->GetEngine().Fail("no system of class '" + className + "' is registered");
    }
}

void Bootstrap::ResetForTests() {
    lastState = EGamestate{};
    currentState = nullptr;
    gameStates.clear();
    systems.clear();
    itemsToInject.clear();
    OnSaveEvent.Clear();
    OnGamePreStartEvent.Clear();
    OnGameStartEvent.Clear();
    OnStateChangedEvent.Clear();
    running = nullptr;
    UIManager::ResetForTests();
    Pooling::PoolingSystem::ResetForTests();
}

}  // namespace Ravlo

LAPIDARY_REGISTER_COMPONENT(Ravlo::Bootstrap, "Bootstrap")
