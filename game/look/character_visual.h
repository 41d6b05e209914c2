#pragma once
#include <glm/glm.hpp>

#include "game/look/pose_clock.h"
#include "host/scene/field_codec.h"
#include "host/scene/node_ref.h"
#include "host/view/custom_visual.h"

namespace host {
class Animator;
}

enum class CharacterLookKind {
    Player = 0,
    Customer1 = 1,
    Customer2 = 2,
    Customer3 = 3,
    Assistant = 4
};

// A character drawn from rigid parts (CharacterModel), posed by the Animator on its node: the
// bools of the CharacterPose names and the stride's speed float.
class CharacterVisual : public host::CustomVisual {
public:
    CharacterLookKind look = CharacterLookKind::Player;
    float runSpeedForFullCycle = 6;  // the stride speed at which the run cycle is at full stride
    // Multiplies the colours of the cap (looks that wear one), so one look can dress several
    // crews.
    glm::vec4 capTint{1, 1, 1, 1};

    static void Describe(host::Fields<CharacterVisual>& fields) {
        fields.Add("look", &CharacterVisual::look);
        fields.Add("runSpeedForFullCycle", &CharacterVisual::runSpeedForFullCycle);
        fields.Add("capTint", &CharacterVisual::capTint);
    }

    // Its parts where the pose puts them, and its shadow; the stride clock advances once per
    // game frame.
    void Draw(double now, host::RenderFrame& frame, std::uint32_t figure) override;
    // The Animator on the node that poses it (nullptr: none), found once and again only when
    // it is gone.
    const host::Animator* PoseSource() const;

    // The stride's own clock, advanced once per game frame by whoever draws the character.
    PoseClock poseClock;
    double poseTime = -1;

private:
    mutable host::ComponentRef<host::Animator> animator;
};

LAPIDARY_ENUM_NAMES(CharacterLookKind, {CharacterLookKind::Player, "Player"},
                    {CharacterLookKind::Customer1, "Customer1"},
                    {CharacterLookKind::Customer2, "Customer2"},
                    {CharacterLookKind::Customer3, "Customer3"},
                    {CharacterLookKind::Assistant, "Assistant"})
