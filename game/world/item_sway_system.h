#pragma once
#include "framework/systems/game_system.h"
#include "framework/systems/i_initing.h"
#include "framework/systems/i_updating.h"
#include "game/world/game_data.h"

// Bends a tall carried stack: each item drifts on its stack point towards a slowly turning
// offset with a little jitter, so the offsets add up towards the top.
class ItemSwaySystem : public Ravlo::GameSystem, public Ravlo::IIniting, public Ravlo::IUpdating {
public:
    void OnInit() override;
    void OnUpdate() override;

    static void Describe(host::Fields<ItemSwaySystem>& fields) {
        Ravlo::GameSystem::Describe(fields);
        fields.Add("minStackHeight", &ItemSwaySystem::minStackHeight);
        fields.Add("integrityPerItem", &ItemSwaySystem::integrityPerItem);
        fields.Add("swayLerp", &ItemSwaySystem::swayLerp);
        fields.Add("swaySpeed", &ItemSwaySystem::swaySpeed);
        fields.Add("swayShake", &ItemSwaySystem::swayShake);
        fields.Add("swayStrength", &ItemSwaySystem::swayStrength);
        fields.Add("swayId", &ItemSwaySystem::swayId);
    }

    int minStackHeight = 3;  // stacks up to this height stand still
    float integrityPerItem = 0.15f;
    float swayLerp = 2;
    float swaySpeed = 1;
    float swayShake = 0.1f;
    float swayStrength = 2;
    float swayId = 0;  // phase of this run's sway, drawn at init

    static constexpr float maxIntegrity = 0.5f;
    static constexpr float swayIdRange = 1024;
};
