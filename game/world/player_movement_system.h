#pragma once
#include <string>
#include "game/world/upgrade_signal.h"
#include "host/signals/signal_subscription.h"

#include "framework/systems/game_system.h"
#include "framework/systems/i_fixed_updating.h"
#include "framework/systems/i_initing.h"
#include "game/look/character_pose.h"
#include "game/world/game_data.h"
#include "game/world/upgrade_type.h"
#include "host/physics_scene/rigidbody.h"

// Finds the player, derives its stats from the upgrade levels, and in every physics step turns
// the body towards the stick and drives it along its own facing.
class PlayerMovementSystem : public Ravlo::GameSystem,
                             public Ravlo::IIniting,
                             public Ravlo::IFixedUpdating {
public:
    void OnInit() override;
    void OnFixedUpdate() override;

    void Move();
    void Rotate();
    // Degrees about the vertical axis: 0 faces +z, 90 faces +x.
    float GetEulerAnglesFromJoystick() const;
    void UpdateProperties(UpgradeType type);

    static void Describe(host::Fields<PlayerMovementSystem>& fields) {
        Ravlo::GameSystem::Describe(fields);
        fields.Add("playerCapacityStart", &PlayerMovementSystem::playerCapacityStart);
        fields.Add("playerCapacityPlus", &PlayerMovementSystem::playerCapacityPlus);
        fields.Add("playerSpeedStart", &PlayerMovementSystem::playerSpeedStart);
        fields.Add("playerSpeedPlus", &PlayerMovementSystem::playerSpeedPlus);
        fields.Add("playerProductionStart", &PlayerMovementSystem::playerProductionStart);
        fields.Add("playerProductionPlus", &PlayerMovementSystem::playerProductionPlus);
        fields.Add("playerSensitivity", &PlayerMovementSystem::playerSensitivity);
        fields.AddTag("playerTag", &PlayerMovementSystem::playerTag);
    }

    int playerCapacityStart = 1;
    int playerCapacityPlus = 1;
    float playerSpeedStart = 6;
    float playerSpeedPlus = 0.1f;
    float playerProductionStart = 2;  // seconds; also the upper bound
    float playerProductionPlus = 0.05f;
    float playerSensitivity = 70;
    std::string playerTag;
    host::ComponentRef<host::Rigidbody> rigidBody;
    float speed = 0;  // after upgrades, before the carrying penalty

private:
    void AddReportSections();
    void Animate(CharacterPose pose, float value) const;

    host::SignalSubscription<UpgradeSignal> subscription;
};
