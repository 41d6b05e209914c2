#pragma once
#include <memory>

#include "framework/bootstrap/bootstrap_context.h"
#include "framework/data/game_config.h"
#include "host/scene/component.h"
#include "host/scene/field_codec.h"

namespace host {
class Engine;
}

namespace Ravlo {

// Drives the game: hands every frame and physics step to the current state. The whole-game
// operations and what they keep belong to the engine's BootstrapContext (Bootstrap::Of), which
// outlives this component across a scene reload.
class Bootstrap : public host::Component {
public:
    using SystemRegistry = BootstrapContext::SystemRegistry;

    int StartOrder() const override { return 500; }
    void Awake() override;
    void Start() override;
    void Update() override;
    void FixedUpdate() override;

    // The game's bootstrap state in that engine.
    static BootstrapContext& Of(host::Engine& engine);

    static void Describe(host::Fields<Bootstrap>& fields) {
        fields.Add("config", &Bootstrap::config);
        fields.Add("game", &Bootstrap::game);
    }

    std::shared_ptr<GameConfig> config;
    // The game's run-time data (never saved), new with every scene: the scene names its class.
    std::shared_ptr<host::Asset> game;

private:
    BootstrapContext& Game() const;
};

}  // namespace Ravlo
