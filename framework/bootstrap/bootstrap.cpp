#include "framework/bootstrap/bootstrap.h"

#include "framework/pooling/pooling_system.h"
#include "framework/ui/ui_manager.h"
#include "host/app/engine.h"

namespace Ravlo {

BootstrapContext& Bootstrap::Of(host::Engine& engine) {
    return engine.GetContext().Get<BootstrapContext>();
}

BootstrapContext& Bootstrap::Game() const {
    return Of(GetEngine());
}

void Bootstrap::Awake() {
    BootstrapContext& game = Game();
    game.OnSaveEvent.Clear();
    game.OnGamePreStartEvent.Clear();
    game.OnGameStartEvent.Clear();
    game.OnStateChangedEvent.Clear();
    game.running = this;
}

void Bootstrap::Start() {
    BootstrapContext& boot = Game();
    if (config != nullptr) {
        boot.itemsToInject.push_back(config);
    }
    if (game != nullptr) {
        boot.itemsToInject.push_back(game);
    }
    if (boot.OnGamePreStartEvent.HasListeners()) {
        boot.OnGamePreStartEvent.Dispatch();
    }
    if (boot.OnGameStartEvent.HasListeners()) {
        boot.OnGameStartEvent.Dispatch();
    }
}

// The state is held for the whole pass: a change requested by a system replaces
// currentState while the old state is still walking its lists.
void Bootstrap::Update() {
    if (const std::shared_ptr<GameState> state = Game().currentState) {
        state->RunUpdate();
    }
}

void Bootstrap::FixedUpdate() {
    if (const std::shared_ptr<GameState> state = Game().currentState) {
        state->RunFixedUpdate();
    }
}

}  // namespace Ravlo

LAPIDARY_REGISTER_COMPONENT(Ravlo::Bootstrap, "Bootstrap")
