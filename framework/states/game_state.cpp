/*
 * Sorts a state's systems by the callback interfaces they implement and drives those callbacks for
 * the state together with its substates. Activation opens the screens, empties the update lists,
 * runs the inits and leaves it to a deferred routine to refill the lists, which the update passes
 * then walk. The setuped lists are the lasting source; UpdateSystems and FixedUpdateSystems are
 * working copies of them. Substates must be joined before activation, since activation and updates
 * walk StatesIncludingSubstates.
 */
#include "framework/states/game_state.h"

#include "framework/ui/ui_manager.h"
#include "host/app/engine.h"
#include "host/routines/routine_scheduler.h"

namespace Ravlo {
namespace {

template <class I>
std::vector<SystemRef<I>> Filter(const std::vector<SystemRef<IGameSystem>>& systems) {
    std::vector<SystemRef<I>> out;
    for (const auto& system : systems) {
        SystemRef<I> view = SystemRef<I>::Of(system.System());
        if (view) {
            out.push_back(view);
        }
    }
    return out;
}

}  // namespace

GameState::GameState(EGamestate type, bool isRestarting, std::vector<EGamestate> additionalScreens,
                     const std::vector<GameSystem*>& systems)
    : AdditionalScreens(std::move(additionalScreens)), Type(type), isRestarting(isRestarting) {
    for (GameSystem* system : systems) {
        Systems.push_back(SystemRef<IGameSystem>::Of(system));
    }
    StatesIncludingSubstates = {this};
    // Setup reads Systems, so it has to follow the loop that fills it.
    Setup();
}

void GameState::Setup() {
    InitingSystem = Filter<IIniting>(Systems);
    DisposingSystem = Filter<IDisposing>(Systems);
    // Only the setuped lists are filled here: UpdateSystems stays empty, and RunUpdate idle, until
    // the deferred restore of an activation has run.
    setupedUpdateSystems = Filter<IUpdating>(Systems);
    setupedFixedUpdateSystem = Filter<IFixedUpdating>(Systems);
}

void GameState::ContactStates(const std::vector<GameState*>& begin,
                              const std::vector<GameState*>& end) {
    // Starting from {this}, begin {B} and end {C} give {B, this, C}. The substates of B and C are
    // not pulled in, and a state named twice is walked twice.
    std::vector<GameState*> states = begin;
    states.insert(states.end(), StatesIncludingSubstates.begin(), StatesIncludingSubstates.end());
    states.insert(states.end(), end.begin(), end.end());
    StatesIncludingSubstates = std::move(states);
}

void GameState::Activate(host::Engine& engine) {
    for (GameState* state : StatesIncludingSubstates) {
        HandleScreens(*state, engine);
        PrepareUpdatingSystems(*state, engine.Routines());
        HandleInit(*state);
    }
}

void GameState::Deactivate(bool ignoreCheck) {
    // This path disposes the state's own systems whatever its flags, and leaves the substates and
    // isInited as they are.
    if (ignoreCheck) {
        for (std::size_t i = 0; i < DisposingSystem.size(); ++i) {
            if (IDisposing* system = DisposingSystem[i].Get()) {
                system->OnDispose();
            }
        }
        return;
    }
    for (GameState* state : StatesIncludingSubstates) {
        // Each state is judged by its own flags. One that does not restart keeps isInited, so
        // HandleInit passes over it at its next activation.
        if (!state->isRestarting || !state->isInited) {
            continue;
        }
        for (std::size_t i = 0; i < state->DisposingSystem.size(); ++i) {
            if (IDisposing* system = state->DisposingSystem[i].Get()) {
                system->OnDispose();
            }
        }
        // Without this, a second Deactivate(false) with no activation in between would dispose the
        // same systems again.
        state->isInited = false;
    }
}

// Indexed loops re-read each list at every step: a callback that changes the state empties
// the lists it walks, and the walk then simply ends.
void GameState::RunUpdate() {
    for (GameState* state : StatesIncludingSubstates) {
        for (std::size_t i = 0; i < state->UpdateSystems.size(); ++i) {
            if (IUpdating* system = state->UpdateSystems[i].Get()) {
                system->OnUpdate();
            }
        }
    }
}

void GameState::RunFixedUpdate() {
    for (GameState* state : StatesIncludingSubstates) {
        for (std::size_t i = 0; i < state->FixedUpdateSystems.size(); ++i) {
            if (IFixedUpdating* system = state->FixedUpdateSystems[i].Get()) {
                system->OnFixedUpdate();
            }
        }
    }
}

void GameState::HandleScreens(GameState& state, host::Engine& engine) {
    UIManagerContext& screens = UIManager::Of(engine);
    // Only the activated state opens the screen of its own type; a substate contributes just its
    // AdditionalScreens.
    if (&state == this) {
        screens.OpenScreen(state.Type);
    }
    for (const EGamestate screen : state.AdditionalScreens) {
        screens.OpenScreenAdditionaly(screen);
    }
}

// No system is updated in the step in which it is initialised: its lists come back one
// routine pass later, before the next frame's dispatch.
void GameState::PrepareUpdatingSystems(GameState& state, host::RoutineScheduler& routines) {
    state.UpdateSystems.clear();
    state.FixedUpdateSystems.clear();
    // The weak pointer lets the state be destroyed before the routine runs, in which case nothing
    // is restored.
    routines.Defer([weak = state.weak_from_this()] {
        if (auto restored = weak.lock()) {
            restored->FixedUpdateSystems = restored->setupedFixedUpdateSystem;
            restored->UpdateSystems = restored->setupedUpdateSystems;
        }
    });
}

void GameState::HandleInit(GameState& state) {
    // A restarting state is initialised at every activation, any other only at its first.
    if (!state.isRestarting && state.isInited) {
        return;
    }
    for (std::size_t i = 0; i < state.InitingSystem.size(); ++i) {
        if (IIniting* system = state.InitingSystem[i].Get()) {
            system->OnInit();
        }
    }
    state.isInited = true;
}

}  // namespace Ravlo
