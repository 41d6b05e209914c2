#pragma once
#include <glm/glm.hpp>

#include "framework/systems/game_system.h"
#include "framework/systems/i_updating.h"
#include "game/assistants/assistant_component.h"
#include "game/assistants/assistant_data.h"
#include "game/assistants/assistant_type.h"
#include "game/look/character_pose.h"
#include "game/world/editor_visibility.h"
#include "game/world/game_data.h"
#include "game/world/item_component.h"
#include "host/scene/field_codec.h"

// What the loader, the assembler and the seller share: the tick that steps the first
// assistant of every post of the system's kind, and the walk, turn, pose and carry steps
// their stage machines are made of.
class AssistantSystem : public Ravlo::GameSystem, public Ravlo::IUpdating {
public:
    // Every `cooldown`: one stage step for the first assistant of each post of the kind.
    void OnUpdate() override;
    virtual void StageUpdate(AssistantComponent& assistantComponent, AssistantData& assistant) = 0;

    template <class T>
    static void Describe(host::Fields<T>& fields) {
        Ravlo::GameSystem::Describe(fields);
        fields.Add("visibility", &AssistantSystem::visibility);
        fields.Add("cooldown", &AssistantSystem::cooldown);
        fields.Add("stoppingDistance", &AssistantSystem::stoppingDistance);
        fields.Add("nextUpdate", &AssistantSystem::nextUpdate);
        fields.Add("distanceOffset", &AssistantSystem::distanceOffset);
    }

    InspectorType visibility = InspectorType::User;
    float cooldown = 0.2f;  // between two ticks; also the turning time
    float stoppingDistance = 0;
    double nextUpdate = 0;
    float distanceOffset = 0.25f;

    static constexpr float carryingPace = 1.5f;  // a loaded walker goes this much slower

protected:
    explicit AssistantSystem(AssistantType kind) : kind(kind) {}

    // One walk step towards `Target`: still walking, it heads there at `speed` (a negative
    // speed keeps the agent's own) with the `walking` pose and answers false; arrived, it
    // stops, takes the `arrival` pose (at `arrivalSpeed`), turns to `facing` and answers true.
    bool WalkStep(AssistantData& assistant, float speed, CharacterPose walking,
                  CharacterPose arrival, float arrivalSpeed, const host::Node* facing);
    // Turns the assistant, over one cooldown, to look horizontally at the point.
    void Face(AssistantData& assistant, glm::vec3 point);
    // Puts the item on top of the assistant's stack where it is in the world; answers the new
    // count, for the flight home.
    static int Carry(AssistantData& assistant, ItemComponent& item);
    void SetStoppingDistance(AssistantData& assistant) const;
    static void Pose(const AssistantData& assistant, CharacterPose pose, float speed);
    float AgentSpeed(const AssistantData& assistant) const;
    float AssistantSpeed() const;

private:
    AssistantType kind;
};
