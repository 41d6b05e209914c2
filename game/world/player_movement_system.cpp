/*
 * Publishes the player and its stats into GameData at init, then steers the player's body from
 * GameData's direction in every physics step. Stats are worked out again whenever a player upgrade
 * is signalled, from the levels in the saved player record. The speed before the carrying penalty
 * is kept in this system, and the step writes the penalised value back to GameData, where Move
 * reads it. Report sections expose the same figures to the engine.
 */
#include "game/world/player_movement_system.h"

#include <algorithm>
#include <cmath>
#include <glm/gtc/quaternion.hpp>

#include "framework/bootstrap/bootstrap.h"
#include "framework/utilities/math_extensions.h"
#include "game/world/character_component.h"
#include "game/world/extensions.h"
#include "game/world/upgrade_signal.h"
#include "host/app/engine.h"
#include "host/scene/scene.h"

namespace {

constexpr float kDegreesPerRadian = 57.29578f;
constexpr int kUpgradeCount = 3;  // capacity, speed, production

// Heading first, then pitch, then roll: the scene's Euler order.
glm::quat FromEuler(glm::vec3 degrees) {
    const glm::vec3 r = glm::radians(degrees);
    // Quaternion products act from the right, so about fixed axes the roll is applied first and
    // the heading last.
    return glm::angleAxis(r.y, glm::vec3(0, 1, 0)) * glm::angleAxis(r.x, glm::vec3(1, 0, 0)) *
           glm::angleAxis(r.z, glm::vec3(0, 0, 1));
}

// A stat never falls below the floor nor rises above the start, in that order of checks, so a
// start below the floor yields the floor instead of an undefined clamp.
float ClampProduction(float value, float floor, float ceiling) {
    if (value < floor) {
        return floor;
    }
    return value > ceiling ? ceiling : value;
}

}  // namespace

// Looks the player up by tag and shares it through GameData, which OccluderCutSystem reads too.
// Without a tagged node the references are empty and the physics step does nothing.
void PlayerMovementSystem::OnInit() {
    if (game == nullptr) {
        return;  // a scene without injection: nothing to publish into
    }
    subscription.Subscribe(GetEngine().Signals(), *this, &PlayerMovementSystem::UpdateProperties);
    host::Node* found = GetScene().FindWithTag(playerTag);
    game->player = found;
    game->playerComponent = found != nullptr ? found->GetComponent<CharacterComponent>() : nullptr;
    rigidBody = found != nullptr ? found->GetComponent<host::Rigidbody>() : nullptr;
    // Called by hand once, as the signal only comes with a later upgrade and the stats are needed
    // from the start.
    UpdateProperties(UpgradeType::Player);
    AddReportSections();
}

void PlayerMovementSystem::AddReportSections() {
    // The levels bought and what they make of the player, speed before the carrying penalty.
    host::Engine& engine = GetEngine();
    // The engine keeps these callbacks, so they hold a component reference rather than a bare
    // pointer and report null once this system is gone.
    const host::ComponentRef<PlayerMovementSystem> self(this);
    engine.SetReportSection("upgrades", [self] {
        const PlayerMovementSystem* system = self.Get();
        return system != nullptr && system->player != nullptr
                   ? nlohmann::ordered_json(system->player->playerUpgrades)
                   : nlohmann::ordered_json(nullptr);
    });
    engine.SetReportSection("capacity", [self] {
        const PlayerMovementSystem* system = self.Get();
        return system != nullptr ? nlohmann::ordered_json(system->game->playerCapacity)
                                 : nlohmann::ordered_json(nullptr);
    });
    engine.SetReportSection("speed", [self] {
        const PlayerMovementSystem* system = self.Get();
        return system != nullptr ? nlohmann::ordered_json(system->speed)
                                 : nlohmann::ordered_json(nullptr);
    });
    engine.SetReportSection("production", [self] {
        const PlayerMovementSystem* system = self.Get();
        return system != nullptr ? nlohmann::ordered_json(system->game->playerProduction)
                                 : nlohmann::ordered_json(nullptr);
    });
}

// Handles the upgrade signal as well as the first call from OnInit. Upgrades of another type leave
// the player's stats alone.
void PlayerMovementSystem::UpdateProperties(UpgradeType type) {
    if (type != UpgradeType::Player || player == nullptr || game == nullptr) {
        return;
    }
    std::vector<int>& levels = player->playerUpgrades;
    // Padded whole, then saved once: a save per entry would let a kill in between leave a
    // half-padded record such as [0] behind.
    if (levels.size() < static_cast<std::size_t>(kUpgradeCount)) {
        // Levels already bought stay in place: [2] becomes [2, 0, 0]. The indexing below relies on
        // all three entries being there.
        levels.resize(kUpgradeCount, 0);
        Ravlo::Bootstrap::Of(GetEngine()).SaveGame();
    }
    game->playerCapacity =
        Ravlo::MathExtensions::SaturatingStep(playerCapacityStart, playerCapacityPlus, levels[0]);
    game->playerSpeed = playerSpeedStart + playerSpeedPlus * static_cast<float>(levels[1]);
    // Production is a time, so upgrades shorten it: from 2 with a step of 0.05, level 10 gives
    // 1.5, while level 40 would give 0 and is held at 0.1.
    game->playerProduction = ClampProduction(
        playerProductionStart - playerProductionPlus * static_cast<float>(levels[2]), 0.1f,
        playerProductionStart);
    // Kept apart from the published speed, so the carrying penalty is always taken from the full
    // value and never piles up from step to step.
    speed = game->playerSpeed;
}

void PlayerMovementSystem::OnFixedUpdate() {
    host::Rigidbody* body = rigidBody.Get();
    if (body == nullptr || game == nullptr) {
        return;
    }
    const bool carrying = !game->itemList.Empty();
    // Compares the squared length, so a direction shorter than about 0.00001 counts as no input; a
    // zero direction has no heading to turn to.
    if (glm::dot(game->direction, game->direction) >= 1e-10f) {
        Move();
        Rotate();
        // Carrying turns a speed of 6 into 4. Move has already run, so this value drives the body
        // from the next step on.
        game->playerSpeed = carrying ? speed / 1.5f : speed;
        Animate(carrying ? CharacterPose::TakeRun : CharacterPose::Run, game->playerSpeed);
        return;
    }
    // Without input the body is stopped outright, spin included, instead of coasting on its last
    // velocity.
    body->SetVelocity(glm::vec3(0));
    body->SetAngularVelocity(glm::vec3(0));
    Animate(carrying ? CharacterPose::Take : CharacterPose::None, 0);
}

// Drives along the body's present facing, not the stick's direction, so the path bends while the
// body is still turning. The length of the direction plays no part: a slight push moves as fast as
// a full one.
void PlayerMovementSystem::Move() {
    host::Rigidbody* body = rigidBody.Get();
    if (body != nullptr && game != nullptr) {
        body->SetVelocity(body->GetNode().Forward() * game->playerSpeed);
    }
}

void PlayerMovementSystem::Rotate() {
    host::Rigidbody* body = rigidBody.Get();
    if (body == nullptr) {
        return;
    }
    const glm::quat current = body->RotationNow();
    // The raw quaternion parts stand in for pitch and roll: both are 0 while upright.
    const glm::quat target =
        FromEuler(glm::vec3(current.x, GetEulerAnglesFromJoystick(), current.z));
    // The share of the remaining turn made in this step. At a sensitivity of 70, a step of 0.02 s
    // gives 1.4, held at 1, so the turn finishes at once; the clamp keeps slerp from overshooting
    // the target.
    const float factor =
        std::clamp(playerSensitivity * GetEngine().Time().fixedDeltaTime, 0.0f, 1.0f);
    body->MoveRotation(glm::slerp(current, target, factor));
}

// The x part comes first so that the angle is measured from +z: (1, 0, 0) gives 90 and (0, 0, -1)
// gives 180.
float PlayerMovementSystem::GetEulerAnglesFromJoystick() const {
    if (game == nullptr) {
        return 0;
    }
    return std::atan2(game->direction.x, game->direction.z) * kDegreesPerRadian;
}

void PlayerMovementSystem::Animate(CharacterPose pose, float value) const {
    const CharacterComponent* character = game != nullptr ? game->playerComponent.Get() : nullptr;
    if (character == nullptr) {
        return;
    }
    Extensions::PeopleAnimation(character->Animator(), pose, value);
}

LAPIDARY_REGISTER_COMPONENT(PlayerMovementSystem, "PlayerMovementSystem")
