/*
 * Turns the setupers of a scene into game states held by a state machine, and carries out the
 * changes between them. Installation runs in phases: build the states and the system registry,
 * check the tags, join the substates, check the start order. The first fault ends it, and the
 * shared game context is filled only when all phases pass. After that, the game start event
 * activates the states of the start order, and the state change event leads to ChangeGameState,
 * which deactivates the current state, asks the state machine for the new one and activates the
 * result.
 */
#include "framework/states/game_state_installer.h"

#include <algorithm>
#include <set>

#include "framework/utilities/framework_extensions.h"
#include "host/app/engine.h"
#include "host/scene/class_registry.h"
#include "host/scene/node.h"
#include "host/scene/scene.h"

namespace Ravlo {
namespace {

std::string StateText(EGamestate type) {
    return std::to_string(static_cast<int>(type)) + " (" + FrameworkExtensions::GetName(type) + ")";
}

// The system a state takes from one child: the child's own flag must be set, and of several
// system components the first counts. Deeper nodes are not searched.
GameSystem* SystemOfChild(const host::Node& child) {
    if (!child.ActiveSelf()) {
        return nullptr;
    }
    return child.GetComponent<GameSystem>();
}

// Matches the exact class, not a base. A registered system that is already gone gives null, just
// like a class that was never registered.
GameSystem* Registered(const Bootstrap::SystemRegistry& registry, std::type_index type) {
    for (const auto& [key, system] : registry) {
        if (key == type) {
            return system.Get();
        }
    }
    return nullptr;
}

}  // namespace

void GameStateInstaller::Start() {
    InstallGameStates();
    BootstrapContext& game = Bootstrap::Of(GetEngine());
    if (game.gameStates.empty()) {
        return;  // the setup was faulty: the game stays without states
    }
    // The listeners hold a reference that notices when the component is gone, so an event raised
    // after that does nothing instead of reaching a dead installer.
    const host::ComponentRef<GameStateInstaller> self(this);
    game.OnGameStartEvent.AddListener([self] {
        if (GameStateInstaller* installer = self.Get()) {
            installer->ActivateStates();
        }
    });
    game.OnStateChangedEvent.AddListener([self](EGamestate type) {
        if (GameStateInstaller* installer = self.Get()) {
            installer->ChangeGameState(type);
        }
    });
}

void GameStateInstaller::InstallGameStates() {
    // Without useArray the order has the single entry firstGameState, so ActivateStates has no
    // further states to enter.
    statesOrder = useArray ? gameStatesOrder : std::vector<EGamestate>{firstGameState};
    fsm = std::make_unique<FSMProcessor<EGamestate, GameState>>();
    // Checked before anything is built, because statesOrder.front() below needs at least one
    // entry.
    if (useArray && gameStatesOrder.empty()) {
        LeaveWithoutStates("the start order (gameStatesOrder) of '" + GetNode().Path() +
                           "' is empty");
        return;
    }
    const std::vector<GameStateSetuper*> setupers = Setupers();
    Bootstrap::SystemRegistry registry;
    // All states must exist before AddSubstates runs, so that a setuper can name a substate whose
    // own setuper comes later in the list.
    if (auto fault = BuildStates(setupers, registry)) {
        LeaveWithoutStates(*fault);
        return;
    }
    if (auto fault = CheckTags(registry)) {
        LeaveWithoutStates(*fault);
        return;
    }
    if (auto fault = AddSubstates(setupers)) {
        LeaveWithoutStates(*fault);
        return;
    }
    if (auto fault = CheckOrder()) {
        LeaveWithoutStates(*fault);
        return;
    }
    // This only selects the first state; its screens and inits wait for ActivateStates.
    fsm->SetState(statesOrder.front());
    BootstrapContext& game = Bootstrap::Of(GetEngine());
    game.gameStates = fsm->GetAllStates();
    // The registry is local until this point, so a fault in an earlier phase never publishes a
    // half-filled one.
    game.systems = std::move(registry);
    game.currentState = fsm->State();
}

std::vector<GameStateSetuper*> GameStateInstaller::Setupers() const {
    if (getFromScene) {
        return GetScene().FindComponents<GameStateSetuper>();
    }
    std::vector<GameStateSetuper*> listed;
    for (const auto& setuper : gameStateSetupers) {
        // Entries whose setuper cannot be found are skipped without a fault.
        if (GameStateSetuper* found = setuper.Get()) {
            listed.push_back(found);
        }
    }
    return listed;
}

std::optional<std::string> GameStateInstaller::BuildStates(
    const std::vector<GameStateSetuper*>& setupers, Bootstrap::SystemRegistry& registry) {
    for (GameStateSetuper* setuper : setupers) {
        std::vector<GameSystem*> stateSystems;
        for (const auto& child : setuper->GetNode().Children()) {
            GameSystem* system = SystemOfChild(*child);
            if (system == nullptr) {
                continue;
            }
            // typeid on the dereferenced pointer gives the most derived class. The registry spans
            // all states, so two states cannot each bring a system of the same class, while two
            // different subclasses of one base are accepted.
            const std::type_index type(typeid(*system));
            if (GameSystem* earlier = Registered(registry, type)) {
                return "two systems of class '" + system->ClassName() + "' ('" +
                       earlier->GetNode().Path() + "' and '" + system->GetNode().Path() + "')";
            }
            registry.emplace_back(type, system);
            // Children are visited in order, and that order becomes the order of the state's init,
            // update and dispose callbacks.
            stateSystems.push_back(system);
        }
        const std::vector<EGamestate> screens = setuper->UseAdditionalScreens()
                                                    ? setuper->AdditionalScreens()
                                                    : std::vector<EGamestate>{};
        auto state = std::make_shared<GameState>(setuper->Type(), setuper->IsRestarting(), screens,
                                                 stateSystems);
        if (!fsm->AddState(setuper->Type(), state, setuper->AllowedTransitions())) {
            return "state " + StateText(setuper->Type()) + " is named twice (again by '" +
                   setuper->GetNode().Path() + "')";
        }
    }
    return std::nullopt;
}

std::optional<std::string> GameStateInstaller::AddSubstates(
    const std::vector<GameStateSetuper*>& setupers) {
    for (GameStateSetuper* setuper : setupers) {
        if (!setuper->UseAdditionalStates()) {
            continue;
        }
        // Both resolve calls share this variable. If each list names an unknown state, the message
        // from the second list replaces the first.
        std::optional<std::string> fault;
        auto resolve = [&](const std::vector<EGamestate>& names) {
            std::vector<GameState*> substates;
            for (const EGamestate name : names) {
                const std::shared_ptr<GameState> substate = fsm->GetState(name);
                if (substate == nullptr) {
                    fault = "state " + StateText(setuper->Type()) + " names substate " +
                            StateText(name) + ", which no state has";
                    return substates;
                }
                // A plain pointer is enough here, since the state machine holds the shared
                // ownership of the states.
                substates.push_back(substate.get());
            }
            return substates;
        };
        const std::vector<GameState*> begin = resolve(setuper->AdditionalStatesInTheBegining());
        const std::vector<GameState*> end = resolve(setuper->AdditionalStatesInTheEnd());
        if (fault) {
            return fault;
        }
        // BuildStates has added a state for each of these setupers, so the lookup finds one.
        fsm->GetState(setuper->Type())->ContactStates(begin, end);
    }
    return std::nullopt;
}

std::optional<std::string> GameStateInstaller::CheckOrder() const {
    // Every entry is checked up front, since SetState takes the first and ActivateStates later
    // changes to the others without a check of its own.
    for (const EGamestate entry : statesOrder) {
        if (fsm->GetState(entry) == nullptr) {
            return "the start order of '" + GetNode().Path() + "' names state " + StateText(entry) +
                   ", which no state has";
        }
    }
    return std::nullopt;
}

std::optional<std::string> GameStateInstaller::CheckTags(
    const Bootstrap::SystemRegistry& registry) const {
    // Tags are collected once into a set, so that each field costs one lookup instead of a walk
    // over the scene.
    std::set<std::string> borne;
    GetScene().ForEachNode([&borne](host::Node& node) { borne.insert(node.Tag()); });
    for (const auto& [type, held] : registry) {
        GameSystem* system = held.Get();
        const host::ComponentClass* kind =
            system != nullptr ? host::ClassRegistry::Instance().ClassOf(*system) : nullptr;
        // A system that is gone, or whose class is not in the class registry, has no field table
        // to check.
        if (kind == nullptr) {
            continue;
        }
        const void* object = kind->object(*system);
        for (const host::FieldInfo& field : kind->fields.All()) {
            if (!field.nodeTag) {
                continue;
            }
            // The field is read through its table entry, so this works for any system class
            // without knowing its type.
            const std::string tag = field.write(object).get<std::string>();
            const std::string where =
                "'" + system->GetNode().Path() + "': " + kind->name + "." + field.name;
            if (tag.empty()) {
                return where + " names no tag to filter on";
            }
            if (borne.count(tag) == 0) {
                return where + " filters on tag '" + tag + "', which no node of the scene bears";
            }
        }
    }
    return std::nullopt;
}

// Empties the context before reporting the fault. Start recognises the failed setup by the empty
// gameStates and adds no listeners.
void GameStateInstaller::LeaveWithoutStates(const std::string& fault) {
    BootstrapContext& game = Bootstrap::Of(GetEngine());
    game.gameStates.clear();
    game.systems.clear();
    game.currentState = nullptr;
    GetEngine().Fail(fault);
}

void GameStateInstaller::ActivateStates() {
    if (fsm == nullptr || fsm->State() == nullptr) {
        return;
    }
    fsm->State()->Activate(GetEngine());
    // The first entry is already current, so the loop starts at 1. For the order {A, B, C}, A is
    // activated, then left for B, and B for C, all within this call; each change goes through the
    // state machine like any later one.
    for (std::size_t i = 1; i < statesOrder.size(); ++i) {
        ChangeGameState(statesOrder[i]);
    }
}

void GameStateInstaller::ChangeGameState(EGamestate type) {
    if (fsm == nullptr || fsm->State() == nullptr) {
        return;
    }
    // Disposal comes before the change, while State() still gives the state being left. Passing
    // false spares states that do not restart.
    fsm->State()->Deactivate(false);
    const bool known = fsm->GetState(type) != nullptr;
    // A refused change is reported only when the transition is allowed but no such state exists. A
    // refusal for a known state, or for a transition that is not allowed, passes without a report.
    if (!fsm->ChangeState(type) && !known && fsm->IsAllowed(type)) {
        GetEngine().Fail("no state " + StateText(type) + " to change to");
    }
    // Read back from the state machine rather than assumed to be the requested type, because the
    // change may have been refused.
    const std::shared_ptr<GameState> current = fsm->State();
    current->Activate(GetEngine());
    // Set after Activate, so an OnInit that reads currentState still finds the earlier value.
    Bootstrap::Of(GetEngine()).currentState = current;
}

}  // namespace Ravlo

LAPIDARY_REGISTER_COMPONENT(Ravlo::GameStateInstaller, "GameStateInstaller")
