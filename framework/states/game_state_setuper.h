/*
 * Holds the settings of one game state as plain data and hands them out read-only. Describe binds
 * each private field to a key, so the values come from the scene, and the getters pass them on
 * unchanged. Nothing is checked or combined here: the list getters return their lists whatever the
 * two use flags say, so a caller has to read the flags itself.
 */
#pragma once
#include <vector>

#include "framework/data/e_gamestate.h"
#include "host/scene/component.h"
#include "host/scene/field_codec.h"

namespace Ravlo {

// Describes one game state in the scene; the systems of the state sit on the direct children
// of this node.
class GameStateSetuper : public host::Component {
public:
    EGamestate Type() const { return type; }
    bool IsRestarting() const { return isRestarting; }
    bool UseAdditionalScreens() const { return useAdditionalScreens; }
    bool UseAdditionalStates() const { return useAdditionalStates; }
    // The list getters return references into this component, so a caller that outlives the scene
    // needs its own copy.
    const std::vector<EGamestate>& AllowedTransitions() const { return allowedTransitions; }
    const std::vector<EGamestate>& AdditionalStatesInTheBegining() const {
        return additionalStatesInTheBegining;
    }
    const std::vector<EGamestate>& AdditionalStatesInTheEnd() const {
        return additionalStatesInTheEnd;
    }
    const std::vector<EGamestate>& AdditionalScreens() const { return additionalScreens; }

    // The strings are the keys that data is matched by, so a member can be renamed freely, but a
    // changed key, even one respelled, no longer matches existing scenes.
    static void Describe(host::Fields<GameStateSetuper>& fields) {
        fields.Add("type", &GameStateSetuper::type);
        fields.Add("isRestarting", &GameStateSetuper::isRestarting);
        fields.Add("useAdditionalScreens", &GameStateSetuper::useAdditionalScreens);
        fields.Add("useAdditionalStates", &GameStateSetuper::useAdditionalStates);
        fields.Add("allowedTransitions", &GameStateSetuper::allowedTransitions);
        fields.Add("additionalStatesInTheBegining",
                   &GameStateSetuper::additionalStatesInTheBegining);
        fields.Add("additionalStatesInTheEnd", &GameStateSetuper::additionalStatesInTheEnd);
        fields.Add("additionalScreens", &GameStateSetuper::additionalScreens);
    }

private:
    EGamestate type{};
    bool isRestarting = false;
    bool useAdditionalScreens = false;
    bool useAdditionalStates = false;
    std::vector<EGamestate> allowedTransitions;
    std::vector<EGamestate> additionalStatesInTheBegining;
    std::vector<EGamestate> additionalStatesInTheEnd;
    std::vector<EGamestate> additionalScreens;
};

}  // namespace Ravlo
