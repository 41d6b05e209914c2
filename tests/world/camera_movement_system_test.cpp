#include <gtest/gtest.h>

#include "framework/bootstrap/bootstrap.h"
#include "host/input/input_module.h"
#include "host/view/camera.h"
#include "support/workshop_fixture.h"
#include "world/camera_movement_system.h"
#include "world/upgrade_signal.h"

namespace world_test {
namespace {

using CameraMovementTest = testing_support::WorkshopTest;

TEST_F(CameraMovementTest, PublishesTheMainCameraWithItsFieldOfView) {
    Launch();
    host::Node* camera = Find("Workshop/MainCamera");
    EXPECT_EQ(Game().cameraTransform.Get(), camera);
    ASSERT_NE(Game().camera.Get(), nullptr);
    EXPECT_EQ(&Game().camera->GetNode(), camera);
    EXPECT_FLOAT_EQ(Game().camera->fieldOfView, 40);
    EXPECT_FLOAT_EQ(Ravlo::Bootstrap::GetSystem<CameraMovementSystem>()->speed, 5);
}

// Each step closes a tenth of the gap to the player plus the starting offset, in x and z; the
// height stays where it was.
TEST_F(CameraMovementTest, ClosesATenthOfTheGapPerStepInXAndZOnly) {
    Launch();
    const auto* system = Ravlo::Bootstrap::GetSystem<CameraMovementSystem>();
    host::Node* camera = Find("Workshop/MainCamera");
    host::Node* player = Find("Workshop/Player");
    engine->Input().SetOverride(glm::vec2(0.6f, 0.8f));
    Frames(1);
    for (int i = 0; i < 20; ++i) {
        const glm::vec3 from = camera->Position();
        const glm::vec3 goal = player->Position() + system->startPosition;
        Steps(1);
        const glm::vec3 to = camera->Position();
        EXPECT_NEAR(to.x, from.x + (goal.x - from.x) * 0.1f, 1e-4f) << "step " << i;
        EXPECT_NEAR(to.z, from.z + (goal.z - from.z) * 0.1f, 1e-4f) << "step " << i;
        EXPECT_EQ(to.y, from.y) << "step " << i;
    }
    EXPECT_GT(glm::length(player->Position()), 1.0f);  // the player did run away from the start
}

TEST_F(CameraMovementTest, ASpeedUpgradeLeavesTheFollowSpeed) {
    Launch();
    Player().playerUpgrades = {0, 30, 0};
    engine->Signals().Get<UpgradeSignal>().Dispatch(UpgradeType::Player);
    EXPECT_FLOAT_EQ(Game().playerSpeed, 9);
    EXPECT_FLOAT_EQ(Ravlo::Bootstrap::GetSystem<CameraMovementSystem>()->speed, 5);
}

}  // namespace
}  // namespace world_test
