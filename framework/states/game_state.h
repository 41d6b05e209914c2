#pragma once
#include <memory>
#include <vector>

#include "framework/data/e_gamestate.h"
#include "framework/systems/i_disposing.h"
#include "framework/systems/i_fixed_updating.h"
#include "framework/systems/i_initing.h"
#include "framework/systems/i_updating.h"
#include "framework/systems/system_ref.h"

namespace host {
class Engine;
class RoutineScheduler;
}  // namespace host

namespace Ravlo {

// One game state: its systems sorted by callback, and the substates it runs with. States are
// held by std::shared_ptr (the deferred restore of the update lists checks that the state
// still exists); the states of one installation are owned together, so the plain pointers in
// StatesIncludingSubstates never outlive what they point to.
class GameState : public std::enable_shared_from_this<GameState> {
public:
    GameState(EGamestate type, bool isRestarting, std::vector<EGamestate> additionalScreens,
              const std::vector<GameSystem*>& systems);
    GameState(const GameState&) = delete;
    GameState& operator=(const GameState&) = delete;

    void Setup();
    void ContactStates(const std::vector<GameState*>& begin, const std::vector<GameState*>& end);

    void Activate(host::Engine& engine);
    void Deactivate(bool ignoreCheck);
    void RunUpdate();
    void RunFixedUpdate();

    void HandleScreens(GameState& state, host::Engine& engine);
    void PrepareUpdatingSystems(GameState& state, host::RoutineScheduler& routines);
    void HandleInit(GameState& state);

    std::vector<SystemRef<IGameSystem>> Systems;
    std::vector<SystemRef<IIniting>> InitingSystem;
    std::vector<SystemRef<IUpdating>> UpdateSystems;
    std::vector<SystemRef<IDisposing>> DisposingSystem;
    std::vector<SystemRef<IFixedUpdating>> FixedUpdateSystems;
    std::vector<GameState*> StatesIncludingSubstates;
    std::vector<EGamestate> AdditionalScreens;
    EGamestate Type;
    std::vector<SystemRef<IFixedUpdating>> setupedFixedUpdateSystem;
    std::vector<SystemRef<IUpdating>> setupedUpdateSystems;
    bool isRestarting;
    bool isInited = false;
};

}  // namespace Ravlo
