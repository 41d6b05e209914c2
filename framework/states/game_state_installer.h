#pragma once
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "framework/bootstrap/bootstrap.h"
#include "framework/data/e_gamestate.h"
#include "framework/states/fsm_processor.h"
#include "framework/states/game_state.h"
#include "framework/states/game_state_setuper.h"
#include "host/scene/component.h"
#include "host/scene/field_codec.h"

namespace Ravlo {

// Builds the game states and the system registry from the scene at its first frame, enters
// the states of the start order when the game starts, and carries out state changes.
class GameStateInstaller : public host::Component {
public:
    int StartOrder() const override { return 10; }
    void Start() override;

    void InstallGameStates();
    void ActivateStates();
    void ChangeGameState(EGamestate type);

    static void Describe(host::Fields<GameStateInstaller>& fields) {
        fields.Add("useArray", &GameStateInstaller::useArray);
        fields.Add("getFromScene", &GameStateInstaller::getFromScene);
        fields.Add("gameStatesOrder", &GameStateInstaller::gameStatesOrder);
        fields.Add("firstGameState", &GameStateInstaller::firstGameState);
        fields.Add("gameStateSetupers", &GameStateInstaller::gameStateSetupers);
    }

    bool useArray = false;
    bool getFromScene = false;
    std::vector<EGamestate> gameStatesOrder;
    EGamestate firstGameState{};
    std::vector<host::ComponentRef<GameStateSetuper>> gameStateSetupers;
    std::unique_ptr<FSMProcessor<EGamestate, GameState>> fsm;
    std::vector<EGamestate> statesOrder;

private:
    // Each returns the fault of the scene's setup, or nothing.
    std::optional<std::string> BuildStates(const std::vector<GameStateSetuper*>& setupers,
                                           Bootstrap::SystemRegistry& registry);
    std::optional<std::string> AddSubstates(const std::vector<GameStateSetuper*>& setupers);
    std::optional<std::string> CheckOrder() const;
    // A tag a system filters on that no node of the scene bears would silently leave the
    // system idle (a misspelt station tag): the first such field and its tag.
    std::optional<std::string> CheckTags(const Bootstrap::SystemRegistry& registry) const;
    std::vector<GameStateSetuper*> Setupers() const;
    void LeaveWithoutStates(const std::string& fault);
};

}  // namespace Ravlo
