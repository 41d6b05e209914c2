#pragma once
#include <memory>
#include <string>

#include "framework/data/item_loading_data.h"
#include "framework/data/item_type.h"
#include "game/look/character_pose.h"
#include "game/world/bubble_ui_type.h"
#include "game/world/game_data.h"
#include "game/world/item_component.h"
#include "host/animation/animator.h"
#include "host/scene/node.h"
#include "host/tween/tween_sequence.h"

// Small shared steps of many systems: an item's flight home, the character poses, and the
// requests for bubbles and countdowns.
class Extensions {
public:
    // Flies the item, in its parent's space, up over the midpoint to count x 0.25 while it
    // grows to scaleIncrease and turns upright, then down onto the parent's origin while it
    // shrinks to scaleDecrease: time seconds each, 2 x time in all. The caller has just set
    // the parent and attaches its completion to the returned sequence.
    static std::shared_ptr<host::TweenSequence> MoveItem(host::Node& item, int count, float time,
                                                         float scaleIncrease, float scaleDecrease);
    static std::shared_ptr<host::TweenSequence> MoveItem(ItemComponent& item, int count, float time,
                                                         float scaleIncrease, float scaleDecrease);

    // Asks for a bubble of kind Type over target (item icon and number as the kind needs).
    static void BubbleUIUpdate(BubbleUIType Type, host::Node& target, ItemType type, int amount);
    // Asks for a countdown over target that began at game time `start` and lasts `end`
    // seconds; (0, 0) hides it.
    static void ProgressUIUpdate(host::Node& target, float start, float end);

    // Shows the pose: sets its bool parameter (and the stride speed) and clears every other
    // bool; None only clears the bools.
    static void PeopleAnimation(host::Animator* animator, CharacterPose pose, float speed);

    // The first template entry of the kind, or null when the scene lists none.
    static const ItemLoadingData* ItemData(const Ravlo::GameData& game, ItemType type);

    // Each half of a flight that a station's cooled-down step starts: the item lands after
    // 2 / 2.25 of the cooldown, just before the next step may start another.
    static float CooldownFlightTime(float cooldown) { return cooldown / cooldownPerFlightHalf; }

    static constexpr float arcStep = 0.25f;  // lift per item of the stack being flown onto
    static constexpr float cooldownPerFlightHalf = 2.25f;
};
