/*
 * Ticks the assistants of one kind and supplies the steps their stage machines share. OnUpdate
 * hands the first assistant of each matching post to the derived class's StageUpdate, which calls
 * WalkStep tick after tick until it answers true. Speeds and stopping distances are pushed to the
 * navigation agent only when they differ from what it holds.
 */
#include "game/assistants/assistant_system.h"

#include <cmath>
#include <glm/gtc/quaternion.hpp>

#include "framework/utilities/math_extensions.h"
#include "game/world/extensions.h"
#include "host/app/engine.h"
#include "host/navigation_scene/nav_agent.h"
#include "host/scene/node.h"
#include "host/tween/tween_engine.h"

namespace {

constexpr float sameGoal = 1e-3f;  // goals nearer than this are the same goal

}  // namespace

void AssistantSystem::OnUpdate() {
    const double now = GetEngine().Time().time;
    if (!GetEngine().Time().Due(nextUpdate)) {
        return;
    }
    for (AssistantComponent* post : AssistantComponent::Hashset(GetEngine()).Snapshot()) {
        if (post->AssistantList().empty() || post->GetAssistantType() != kind) {
            continue;
        }
        // Held by the pointer: the step may hire or start routines, but the record stays.
        const std::shared_ptr<AssistantData> first = post->AssistantList().front();
        // The steps below rely on this test: WalkStep, SetStoppingDistance and AgentSpeed go
        // through Component without checking it, and Carry falls back on Transform.
        if (first->Transform.Get() == nullptr || first->Component.Get() == nullptr) {
            continue;
        }
        StageUpdate(*post, *first);
    }
    // Counted from this tick, not from the planned time, so a late frame is not made up for: with
    // a cooldown of 0.2, a tick at 10.07 puts the next at 10.27.
    nextUpdate = now + cooldown;
}

bool AssistantSystem::WalkStep(AssistantData& assistant, float speed, CharacterPose walking,
                               CharacterPose arrival, float arrivalSpeed,
                               const host::Node* facing) {
    const host::Node* target = assistant.Target.Get();
    host::Node* node = assistant.Transform.Get();
    host::NavAgent* agent = assistant.Component->Agent();
    if (target == nullptr || node == nullptr) {
        return false;
    }
    const glm::vec3 goal = target->Position();
    const float d = glm::distance(goal, node->Position());
    // With the default offset of 0.25 and a stopping distance of 0, an assistant 0.3 away walks on
    // and one 0.2 away has arrived. The distance includes height.
    if (d - distanceOffset > stoppingDistance) {
        if (agent == nullptr) {
            return false;
        }
        if (speed >= 0 && agent->speed != speed) {
            agent->speed = speed;
            agent->ApplySettings();
        }
        // Asking again for the goal it already walks to would cost a path search per tick.
        if (!agent->hasDestination || glm::distance(agent->Destination(), goal) > sameGoal) {
            agent->SetDestination(goal);
        }
        Pose(assistant, walking, agent->speed);
        return false;
    }
    // The path is dropped on arrival because the agent may still have up to the offset left to
    // walk.
    if (agent != nullptr) {
        agent->ResetPath();
    }
    Pose(assistant, arrival, arrivalSpeed);
    if (facing != nullptr) {
        Face(assistant, facing->Position());
    }
    return true;
}

void AssistantSystem::Face(AssistantData& assistant, glm::vec3 point) {
    host::Node* node = assistant.Transform.Get();
    glm::quat look;
    if (node == nullptr || !Ravlo::MathExtensions::HorizontalLook(point - node->Position(), look)) {
        return;
    }
    // A quaternion and its negative are the same rotation, hence the absolute value. An assistant
    // already facing the point starts no new tween.
    if (std::abs(glm::dot(node->Rotation(), look)) > 1 - 1e-6f) {
        return;
    }
    GetEngine().Tweens().Rotate(*node, look, cooldown);
}

int AssistantSystem::Carry(AssistantData& assistant, ItemComponent& item) {
    CharacterComponent* character = assistant.Component.Get();
    host::Node* base = character != nullptr ? character->StackPoint() : nullptr;
    // A character without a stack point carries on its own node.
    if (base == nullptr) {
        base = assistant.Transform.Get();
    }
    return assistant.Items.Push(*base, item);
}

void AssistantSystem::SetStoppingDistance(AssistantData& assistant) const {
    host::NavAgent* agent = assistant.Component->Agent();
    if (agent != nullptr && agent->stoppingDistance != stoppingDistance) {
        agent->stoppingDistance = stoppingDistance;
        agent->ApplySettings();
    }
}

void AssistantSystem::Pose(const AssistantData& assistant, CharacterPose pose, float speed) {
    if (const CharacterComponent* character = assistant.Component.Get()) {
        Extensions::PeopleAnimation(character->Animator(), pose, speed);
    }
}

float AssistantSystem::AgentSpeed(const AssistantData& assistant) const {
    const host::NavAgent* agent = assistant.Component->Agent();
    return agent != nullptr ? agent->speed : 0.0f;
}

float AssistantSystem::AssistantSpeed() const {
    // Without game data the answer is 0, which WalkStep applies as a real speed; only a negative
    // one leaves the agent's own.
    return game != nullptr ? game->assistantSpeed : 0.0f;
}
