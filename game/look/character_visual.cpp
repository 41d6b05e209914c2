/*
 * Draws a character by turning its Animator's parameters into a pose, then queueing one mesh per
 * body part and a shadow. Draw finds the Animator through a cached reference, and PoseOf advances
 * the stride clock kept on the component. Without an Animator the figure stands empty-handed.
 */
#include "game/look/character_visual.h"

#include <algorithm>
#include <glm/gtc/matrix_transform.hpp>

#include "game/look/character_model.h"
#include "game/look/character_pose.h"
#include "host/animation/animator.h"
#include "host/scene/node.h"

namespace {

// The pose the animator's parameters ask for; the stride clock advances once per game frame.
PoseInput PoseOf(const host::Animator* animator, CharacterVisual& look, double now) {
    bool carrying = false;
    float speed = 0;
    if (animator != nullptr) {
        const bool takeRun = animator->GetBool(PoseParameter(CharacterPose::TakeRun));
        const bool running = animator->GetBool(PoseParameter(CharacterPose::Run)) || takeRun;
        carrying = animator->GetBool(PoseParameter(CharacterPose::Take)) || takeRun;
        if (running) {
            // The floor of 0.1 keeps a zero setting from dividing by zero. With 6, a speed of 3
            // gives 0.5, while 1 gives 0.17 and is raised to 0.25.
            const float full = std::max(0.1f, look.runSpeedForFullCycle);
            speed = std::clamp(animator->GetFloat(kPoseSpeedParameter) / full, 0.25f, 1.0f);
        }
    }
    const float elapsed = look.poseTime < 0 ? 0.0f : static_cast<float>(now - look.poseTime);
    // A second draw at the same time skips this, so the stride isn't advanced twice. The first
    // draw passes zero elapsed time, and a long gap counts as 0.1 s at most.
    if (elapsed > 0 || look.poseTime < 0) {
        look.poseClock.Advance(std::min(elapsed, 0.1f), speed);
        look.poseTime = now;
    }
    return PoseInput{look.poseClock.Speed(), carrying, look.poseClock.Time()};
}

CharacterLook LookOf(CharacterLookKind kind) {
    switch (kind) {
        case CharacterLookKind::Customer1:
            return CharacterLook::Customer1;
        case CharacterLookKind::Customer2:
            return CharacterLook::Customer2;
        case CharacterLookKind::Customer3:
            return CharacterLook::Customer3;
        case CharacterLookKind::Assistant:
            return CharacterLook::Assistant;
        case CharacterLookKind::Player:
            break;
    }
    return CharacterLook::Player;
}

}  // namespace

void CharacterVisual::Draw(double now, host::RenderFrame& frame, std::uint32_t figure) {
    const host::Node& node = GetNode();
    const PoseInput pose = PoseOf(PoseSource(), *this, now);
    const glm::mat4& base = node.LocalToWorld();
    for (const CharacterPart& part : CharacterModel::Parts(LookOf(look))) {
        const glm::mat4 model = base * glm::translate(glm::mat4(1), part.pivot) *
                                CharacterModel::PartTransform(part.part, pose);
        const glm::vec4 tint = part.part == BodyPart::Hat ? capTint : glm::vec4(1);
        // The frame gets the mesh's address, so the parts list must outlive the frame's use of it.
        frame.meshes.push_back({&part.mesh, model, tint, false, 0, figure});
    }
    frame.shadows.push_back({node.Position(), 0.45f});
}

const host::Animator* CharacterVisual::PoseSource() const {
    if (const host::Animator* found = animator.Get()) {
        return found;
    }
    // Finding no Animator leaves the reference empty, so the next call searches again.
    animator = host::ComponentRef<host::Animator>(GetNode().GetComponent<host::Animator>());
    return animator.Get();
}

LAPIDARY_REGISTER_COMPONENT(CharacterVisual, "CharacterVisual")
