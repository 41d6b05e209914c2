#pragma once
#include <glm/glm.hpp>

#include "host/render/meshes/pose_clock.h"
#include "host/scene/component.h"
#include "host/scene/field_codec.h"

namespace host {

class Animator;

enum class CharacterLookKind {
    Player = 0,
    Customer1 = 1,
    Customer2 = 2,
    Customer3 = 3,
    Assistant = 4
};

// A character drawn from rigid parts, posed by the Animator on its node: the bools of the
// CharacterPose names and the stride's speed float.
class CharacterVisual : public Component {
public:
    CharacterLookKind look = CharacterLookKind::Player;
    float runSpeedForFullCycle = 6;  // the stride speed at which the run cycle is at full stride
    // Multiplies the colours of the cap (looks that wear one), so one look can dress several
    // crews.
    glm::vec4 capTint{1, 1, 1, 1};

    static void Describe(Fields<CharacterVisual>& fields) {
        fields.Add("look", &CharacterVisual::look);
        fields.Add("runSpeedForFullCycle", &CharacterVisual::runSpeedForFullCycle);
        fields.Add("capTint", &CharacterVisual::capTint);
    }

    void OnEnable() override;
    void OnDisable() override;
    // The Animator on the node that poses it (nullptr: none), found once and again only when
    // it is gone.
    const Animator* PoseSource() const;

    // The stride's own clock, advanced once per game frame by whoever draws the character.
    PoseClock poseClock;
    double poseTime = -1;

private:
    mutable ComponentRef<Animator> animator;
};

}  // namespace host

LAPIDARY_ENUM_NAMES(host::CharacterLookKind, {host::CharacterLookKind::Player, "Player"},
                    {host::CharacterLookKind::Customer1, "Customer1"},
                    {host::CharacterLookKind::Customer2, "Customer2"},
                    {host::CharacterLookKind::Customer3, "Customer3"},
                    {host::CharacterLookKind::Assistant, "Assistant"})
