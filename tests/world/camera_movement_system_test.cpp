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
        const glm::vec3 goal = system->Goal(player->Position(), from.y);
        Steps(1);
        const glm::vec3 to = camera->Position();
        EXPECT_NEAR(to.x, from.x + (goal.x - from.x) * 0.1f, 1e-4f) << "step " << i;
        EXPECT_NEAR(to.z, from.z + (goal.z - from.z) * 0.1f, 1e-4f) << "step " << i;
        EXPECT_EQ(to.y, from.y) << "step " << i;
    }
    EXPECT_GT(glm::length(player->Position()), 1.0f);  // the player did run away from the start
}

// The followed point is held in the nearest area that counts; hall 2's area counts only once its
// content is out, so a closed hall never pulls the view off hall 1's floor.
TEST_F(CameraMovementTest, TheViewKeepsToTheOpenFloor) {
    Launch();
    const auto* system = Ravlo::Bootstrap::GetSystem<CameraMovementSystem>();
    ASSERT_EQ(system->followAreas.size(), 2u);
    const CameraFollowArea& hallOne = system->followAreas[0];
    const CameraFollowArea& hallTwo = system->followAreas[1];
    host::Node* content = Find("Workshop/Hall2/locationOpen");
    ASSERT_NE(content, nullptr);
    ASSERT_FALSE(content->ActiveInHierarchy());

    const glm::vec2 inside = (hallOne.min + hallOne.max) * 0.5f;
    const glm::vec2 farSouth(inside.x, hallOne.min.y - 20);
    const glm::vec2 inHallTwo = (hallTwo.min + hallTwo.max) * 0.5f;
    const auto held = [&](glm::vec2 point) {
        return CameraFollowArea::Clamp(system->followAreas, point);
    };
    EXPECT_EQ(held(inside), inside);
    EXPECT_EQ(held(farSouth), glm::vec2(inside.x, hallOne.min.y));
    EXPECT_EQ(held(inHallTwo),
              glm::vec2(hallOne.min.x, glm::clamp(inHallTwo.y, hallOne.min.y, hallOne.max.y)))
        << "closed, hall 2 holds the view at hall 1's edge";
    EXPECT_EQ(held(farSouth), glm::vec2(inside.x, hallOne.min.y));

    content->SetActive(true);
    EXPECT_EQ(held(inHallTwo), inHallTwo);
    EXPECT_EQ(held(inside), inside);
    EXPECT_TRUE(CameraFollowArea::Clamp({}, farSouth) == farSouth) << "no areas, no hold";

    // The camera starts where the follow settles, and heads for the held point plus the offset.
    const glm::vec3 goal = system->Goal(glm::vec3(farSouth.x, 0, farSouth.y), 7);
    EXPECT_EQ(goal, glm::vec3(inside.x + system->startPosition.x, 7,
                              hallOne.min.y + system->startPosition.z));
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
