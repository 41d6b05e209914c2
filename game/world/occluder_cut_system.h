#pragma once
#include <vector>

#include "framework/systems/game_system.h"
#include "framework/systems/i_updating.h"
#include "game/world/game_data.h"
#include "host/scene/node_ref.h"

// Drops the things that could stand between the camera and the character (an entrance's
// awning) down low while the character is close to them, and raises them again once it has
// gone, so the player never loses sight of the character. The occluders are looks only: no
// collider or volume hangs from them.
class OccluderCutSystem : public Ravlo::GameSystem, public Ravlo::IUpdating {
public:
    void OnUpdate() override;

    static void Describe(host::Fields<OccluderCutSystem>& fields) {
        Ravlo::GameSystem::Describe(fields);
        fields.Add("occluders", &OccluderCutSystem::occluders);
        fields.Add("radius", &OccluderCutSystem::radius);
        fields.Add("lowScale", &OccluderCutSystem::lowScale);
        fields.Add("cutTime", &OccluderCutSystem::cutTime);
    }

    std::vector<host::NodeRef> occluders;
    float radius = 3;       // floor distance from the occluder at which it drops
    float lowScale = 0.2f;  // its height while dropped, as a share of its own
    float cutTime = 0.2f;

    // Whether each occluder is down, in the order of `occluders`.
    const std::vector<bool>& Cut() const { return cut; }

private:
    std::vector<bool> cut;
};
