/*
 * Stateless helpers that reach the engine through the node they are given. The bubble and
 * countdown helpers pack their arguments into a data record and dispatch it as a signal, leaving
 * the display to the subscribers. MoveItem builds a tween sequence, PeopleAnimation drives an
 * animator's parameters, and ItemData searches the scene's item list.
 */
#include "game/world/extensions.h"

#include <glm/gtc/quaternion.hpp>

#include "game/world/bubble_ui_update_signal.h"
#include "game/world/progress_ui_update_signal.h"
#include "host/app/engine.h"
#include "host/scene/scene.h"
#include "host/tween/tween_engine.h"

std::shared_ptr<host::TweenSequence> Extensions::MoveItem(host::Node& item, int count, float time,
                                                          float scaleIncrease,
                                                          float scaleDecrease) {
    host::TweenEngine& tweens = item.GetScene().GetEngine().Tweens();
    const glm::vec3 local = item.LocalPosition();
    // Halving x and z gives the midpoint to the parent's origin; the height depends on count
    // alone. From (2, 0, -1) with count 4 the peak is (1, 1, -0.5).
    const glm::vec3 top(local.x * 0.5f, static_cast<float>(count) * arcStep, local.z * 0.5f);
    std::shared_ptr<host::TweenSequence> sequence = tweens.Sequence(item);
    // Append starts a step after the previous one, and Join runs beside the step just appended.
    // Move, growth and turn therefore share the first half, and the second Append begins the
    // descent with its shrinking.
    sequence->Append(tweens.LocalMove(item, top, time))
        .Join(tweens.Scale(item, scaleIncrease, time))
        .Join(tweens.LocalRotateQuaternion(item, glm::quat(1, 0, 0, 0), time))
        .Append(tweens.LocalMove(item, glm::vec3(0), time))
        .Join(tweens.Scale(item, scaleDecrease, time));
    return sequence;
}

std::shared_ptr<host::TweenSequence> Extensions::MoveItem(ItemComponent& item, int count,
                                                          float time, float scaleIncrease,
                                                          float scaleDecrease) {
    return MoveItem(item.GetNode(), count, time, scaleIncrease, scaleDecrease);
}

// The target must be in a scene, since the signal hub is found through it.
void Extensions::BubbleUIUpdate(BubbleUIType Type, host::Node& target, ItemType type, int amount) {
    BubbleUITransferData data;
    data.Type = Type;
    data.TargetPoint = target;
    data.ItemType = type;
    data.Amount = amount;
    target.GetScene().GetEngine().Signals().Get<BubbleUIUpdateSignal>().Dispatch(data);
}

void Extensions::ProgressUIUpdate(host::Node& target, float start, float end) {
    ProgressUITransferData data;
    data.TargetPoint = target;
    data.startTime = start;
    data.endTime = end;
    target.GetScene().GetEngine().Signals().Get<ProgressUIUpdateSignal>().Dispatch(data);
}

// A null animator is accepted and ignored, so figures without one need no check by the caller.
void Extensions::PeopleAnimation(host::Animator* animator, CharacterPose pose, float speed) {
    if (animator == nullptr) {
        return;
    }
    const char* name = PoseParameter(pose);
    if (pose != CharacterPose::None) {
        animator->SetFloat(kPoseSpeedParameter, speed);
        animator->SetBool(name, true);
    }
    // Runs for None too. For a real pose the new bool is set before the others are cleared, so the
    // pose never passes through a state with every bool off.
    animator->SetBoolsExcept(name, false);
}

const ItemLoadingData* Extensions::ItemData(const Ravlo::GameData& game, ItemType type) {
    // The result points into the list itself, so it must not be kept across a change to itemData.
    for (const ItemLoadingData& entry : game.itemData) {
        if (entry.Type == type) {
            return &entry;
        }
    }
    return nullptr;
}
