#pragma once
#include <memory>
#include <string>
#include <typeindex>
#include <utility>
#include <vector>

#include "framework/data/e_gamestate.h"
#include "framework/states/game_state.h"
#include "framework/systems/game_system.h"
#include "framework/utilities/type_names.h"
#include "host/scene/asset.h"
#include "host/scene/node_ref.h"
#include "host/signals/event.h"

namespace host {
class Engine;
}

namespace Ravlo {

class Bootstrap;

// What Bootstrap keeps for one game and offers to every system: the states, the system
// registry, the objects to inject, the four events and the whole-game operations. It lives in
// the engine's context, so it survives a scene reload and each engine has its own; only the
// events are emptied by each new scene's Bootstrap.
class BootstrapContext {
public:
    // Insertion-ordered: injection walks the systems in the order they were registered.
    using SystemRegistry = std::vector<std::pair<std::type_index, host::ComponentRef<GameSystem>>>;

    explicit BootstrapContext(host::Engine& engine) : engine(engine) {}

    void SaveGame();
    void ChangeGameState(EGamestate type);
    // The restart steps, then the scene of that build index is loaded at the end of the frame.
    void GameRestart(int sceneIndex);
    // The system registered under exactly class T; null (and the game stops with a message)
    // when the scene has none.
    template <class T>
    T* GetSystem();
    EGamestate GetCurrentGamestate() const;
    EGamestate GetLastGamestate() const { return lastState; }

    EGamestate lastState{};
    std::shared_ptr<GameState> currentState;
    std::vector<std::shared_ptr<GameState>> gameStates;
    SystemRegistry systems;
    std::vector<std::shared_ptr<host::Asset>> itemsToInject;

    host::Event<> OnSaveEvent;
    host::Event<> OnGamePreStartEvent;
    host::Event<> OnGameStartEvent;
    host::Event<EGamestate> OnStateChangedEvent;

    // The Bootstrap of the running scene; the restart and the failed look-up act on the engine
    // only while there is one.
    host::ComponentRef<Bootstrap> running;

private:
    GameSystem* FindSystem(std::type_index type) const;
    void ReportMissingSystem(const std::string& className);

    host::Engine& engine;
};

template <class T>
T* BootstrapContext::GetSystem() {
    if (GameSystem* system = FindSystem(std::type_index(typeid(T)))) {
        return dynamic_cast<T*>(system);
    }
    ReportMissingSystem(ReadableTypeName(typeid(T)));
    return nullptr;
}

}  // namespace Ravlo
