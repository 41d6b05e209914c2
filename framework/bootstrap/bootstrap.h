#pragma once
#include <memory>
#include <typeindex>
#include <utility>
#include <vector>

#include "framework/data/e_gamestate.h"
#include "framework/data/game_config.h"
#include "framework/states/game_state.h"
#include "framework/systems/game_system.h"
#include "framework/utilities/type_names.h"
#include "host/scene/asset.h"
#include "host/scene/component.h"
#include "host/scene/field_codec.h"
#include "host/signals/event.h"

namespace host {
class Engine;
}

namespace Ravlo {

// Drives the game: hands every frame and physics step to the current state, and offers the
// whole-game operations. Its statics live for the process and survive a scene reload; only
// the four events are emptied by each new scene.
class Bootstrap : public host::Component {
public:
    // Insertion-ordered: injection walks the systems in the order they were registered.
    using SystemRegistry = std::vector<std::pair<std::type_index, host::ComponentRef<GameSystem>>>;

    int StartOrder() const override { return 500; }
    void Awake() override;
    void Start() override;
    void Update() override;
    void FixedUpdate() override;

    static void SaveGame();
    static void ChangeGameState(EGamestate type);
    // The restart steps, then the scene of that build index is loaded at the end of the frame.
    static void GameRestart(int sceneIndex);
    // The system registered under exactly class T; null (and the game stops with a message)
    // when the scene has none.
    template <class T>
    static T* GetSystem();
    static EGamestate GetCurrentGamestate();
    static EGamestate GetLastGamestate() { return lastState; }

    static void Describe(host::Fields<Bootstrap>& fields) {
        fields.Add("config", &Bootstrap::config);
        fields.Add("game", &Bootstrap::game);
    }

    // Tests run many engines in one process: this puts every static of the framework (these,
    // the screen registrations and the pools) back to its first value.
    static void ResetForTests();

    std::shared_ptr<GameConfig> config;
    // The game's run-time data (never saved), new with every scene: the scene names its class.
    std::shared_ptr<host::Asset> game;

    static EGamestate lastState;
    static std::shared_ptr<GameState> currentState;
    static std::vector<std::shared_ptr<GameState>> gameStates;
    static SystemRegistry systems;
    static std::vector<std::shared_ptr<host::Asset>> itemsToInject;

    static host::Event<> OnSaveEvent;
    static host::Event<> OnGamePreStartEvent;
    static host::Event<> OnGameStartEvent;
    static host::Event<EGamestate> OnStateChangedEvent;

private:
    static GameSystem* FindSystem(std::type_index type);
    static void ReportMissingSystem(const std::string& className);

    // The Bootstrap of the running scene, through which the static operations reach its
    // engine; empty once that scene is gone.
    static host::ComponentRef<Bootstrap> running;
};

template <class T>
T* Bootstrap::GetSystem() {
    if (GameSystem* system = FindSystem(std::type_index(typeid(T)))) {
        return dynamic_cast<T*>(system);
    }
    ReportMissingSystem(ReadableTypeName(typeid(T)));
    return nullptr;
}

}  // namespace Ravlo
