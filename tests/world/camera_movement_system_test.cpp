#include <gtest/gtest.h>

#include <algorithm>

#include "framework/bootstrap/bootstrap.h"
#include "game/world/camera_movement_system.h"
#include "game/world/upgrade_signal.h"
#include "host/input/input_module.h"
#include "host/ui/ui_rect.h"
#include "host/view/camera.h"
#include "support/workshop_fixture.h"

namespace world_test {
namespace {

using CameraMovementTest = testing_support::WorkshopTest;

TEST_F(CameraMovementTest, PublishesTheMainCamera) {
    Launch();
    host::Node* camera = Find("Workshop/MainCamera");
    EXPECT_EQ(Game().cameraTransform.Get(), camera);
    ASSERT_NE(Game().camera.Get(), nullptr);
    EXPECT_EQ(&Game().camera->GetNode(), camera);
    EXPECT_FLOAT_EQ(Ravlo::Bootstrap::Of(*engine).GetSystem<CameraMovementSystem>()->speed, 5);
}

struct Screen {
    glm::vec2 size;
    glm::vec4 insets;  // top, right, bottom, left
};

// On every phone the floor fills the screen from just under the top strip (the money counter
// and the gear) to the bottom of the safe area: the far line shows at the strip's foot, the near
// one at the safe bottom edge. The heading stays as authored, so the stick keeps its meaning.
TEST_F(CameraMovementTest, TheFloorFillsTheScreenBetweenTheTopStripAndTheSafeBottom) {
    const Screen screens[] = {{{540, 960}, {0, 0, 0, 0}},
                              {{360, 640}, {0, 0, 0, 0}},
                              {{390, 844}, {59, 0, 34, 0}},
                              {{1280, 720}, {0, 0, 0, 0}}};
    for (const Screen& screen : screens) {
        SCOPED_TRACE(testing::Message() << screen.size.x << "x" << screen.size.y);
        Launch(2, [&] { engine->Screen().Fit(screen.size, screen.insets); });
        auto* system = Ravlo::Bootstrap::Of(*engine).GetSystem<CameraMovementSystem>();
        host::Node& camera = Node("Workshop/MainCamera");
        EXPECT_NEAR(camera.EulerAngles().y, 0, 1e-3f);
        float hudBottom = 0;
        for (const char* path : {"ResourceScreen/Content/Money", "SettingsScreen/Content/Gear"}) {
            hudBottom =
                std::max(hudBottom, At<host::UiRect>(path).ScreenRect(engine->Screen().size).max.y);
        }
        EXPECT_GE(hudBottom, screen.insets.x + 40) << "the strip keeps below the notch";
        // The camera stands over its followed point: the lines are ahead of and behind it.
        const glm::vec3 over = camera.Position() - system->startPosition;
        const auto shown = [&](glm::vec2 line) {
            const auto at = Game().camera->WorldToScreenPoint(over + glm::vec3(0, line.y, line.x));
            return at ? at->y : -1.0f;
        };
        EXPECT_NEAR(shown(system->frameFar), hudBottom + system->hudMargin, 1.5f);
        EXPECT_NEAR(shown(system->frameNear), screen.size.y - screen.insets.z, 1.5f);
    }
}

TEST_F(CameraMovementTest, FittingFindsNoViewForLinesItCannotShow) {
    EXPECT_FALSE(CameraMovementSystem::Fit(60, 40, -0.8f, 1));   // far line below the near one
    EXPECT_FALSE(CameraMovementSystem::Fit(40, 60, 0.2f, 1));    // the top strip past the middle
    EXPECT_FALSE(CameraMovementSystem::Fit(40, 60, -0.8f, -1));  // no room under it
    const auto even = CameraMovementSystem::Fit(40, 60, -1, 1);
    ASSERT_TRUE(even);
    EXPECT_NEAR(even->pitchDegrees, 50, 1e-3f);
    EXPECT_NEAR(even->fieldOfViewDegrees, 20, 1e-3f);
}

// Hall 2's room opens out of sight of the zone it is bought at: the camera goes to look at it
// for a moment, then comes back to the player; the player's own purchases in view get none.
TEST_F(CameraMovementTest, HallTwoOpeningGetsALookThereAndBack) {
    Store(
        R"({"gameLaunch":true,"tutorial":7,"startPack":50,"resources":[{"Type":0,"Amount":1000}],)"
        R"("openObjectNumber":11,"buildings":[{"Name":"CashDesk1","Price":0},)"
        R"({"Name":"RingTable","Price":0},{"Name":"StoneSource","Price":0},)"
        R"({"Name":"GoldSource","Price":0},{"Name":"SilverSource","Price":0},)"
        R"({"Name":"EarringsTable","Price":0}]})");
    Launch();
    auto* system = Ravlo::Bootstrap::Of(*engine).GetSystem<CameraMovementSystem>();
    host::Node& camera = Node("Workshop/MainCamera");
    StandAt("Hall2/locationClose/zone");
    ASSERT_TRUE(RunUntil([&] { return system->BeatPoint().has_value(); }, 8));
    EXPECT_TRUE(Node("Hall2/locationOpen").ActiveSelf());
    const glm::vec3 room = *system->BeatPoint();
    EXPECT_LT(room.x, -12) << "the middle of hall 2's floor";
    RunFor(0.7);
    EXPECT_NEAR(camera.Position().x, room.x + system->startPosition.x, 0.5f);
    ASSERT_TRUE(RunUntil([&] { return !system->BeatPoint(); }, 2));
    RunFor(1.5);
    const glm::vec3 settled = system->Goal(PlayerNode().Position(), camera.Position().y);
    EXPECT_NEAR(camera.Position().x, settled.x, 0.5f) << "back with the player";
}

// Each step closes a tenth of the gap to the player plus the starting offset, in x and z; the
// height stays where it was.
TEST_F(CameraMovementTest, ClosesATenthOfTheGapPerStepInXAndZOnly) {
    Launch();
    const auto* system = Ravlo::Bootstrap::Of(*engine).GetSystem<CameraMovementSystem>();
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
    const auto* system = Ravlo::Bootstrap::Of(*engine).GetSystem<CameraMovementSystem>();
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
    EXPECT_FLOAT_EQ(Ravlo::Bootstrap::Of(*engine).GetSystem<CameraMovementSystem>()->speed, 5);
}

}  // namespace
}  // namespace world_test
