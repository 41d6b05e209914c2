#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "framework/bootstrap/bootstrap.h"
#include "game/world/item_component.h"
#include "game/world/upgrade_signal.h"
#include "host/animation/animator.h"
#include "host/input/input_module.h"
#include "host/physics_scene/rigidbody.h"
#include "host/scene/scene.h"
#include "host/store/key_value_store.h"
#include "support/case_name.h"
#include "support/workshop_fixture.h"

namespace world_test {
namespace {

constexpr float kStep = 0.02f;

class PlayerMovementTest : public testing_support::WorkshopTest {
protected:
    host::Node& PlayerNode() { return *Find("Workshop/Player"); }
    host::Animator& PlayerAnimator() { return At<host::Animator>("Workshop/Player"); }

    // Sets the stick and lets the input pass hand it to the movement.
    void Stick(glm::vec2 reading) {
        engine->Input().SetOverride(reading);
        Frames(1);
    }
    // How far the player moves in one physics step.
    glm::vec3 MoveOfOneStep() {
        const glm::vec3 before = PlayerNode().Position();
        Steps(1);
        return PlayerNode().Position() - before;
    }
    void ExpectFacing(glm::vec3 direction) {
        const glm::vec3 forward = PlayerNode().Forward();
        EXPECT_NEAR(forward.x, direction.x, 1e-3f);
        EXPECT_NEAR(forward.z, direction.z, 1e-3f);
    }
    void Carry() {
        host::Node& item = engine->GetScene().CreateNode("CarriedItem");
        Game().itemList.Push(PlayerNode(), *item.AddComponent<ItemComponent>());
    }
    std::vector<std::string> BoolsSet() {
        std::vector<std::string> set;
        for (const auto& parameter : PlayerAnimator().Parameters()) {
            if (parameter.kind == host::AnimatorParameterKind::Bool && parameter.value != 0) {
                set.push_back(parameter.name);
            }
        }
        return set;
    }
};

TEST_F(PlayerMovementTest, PublishesThePlayerAndItsStartingStats) {
    Launch();
    EXPECT_EQ(Game().player.Get(), &PlayerNode());
    EXPECT_NE(Game().playerComponent.Get(), nullptr);
    EXPECT_EQ(Game().playerCapacity, 1);
    EXPECT_FLOAT_EQ(Game().playerSpeed, 6);
    EXPECT_FLOAT_EQ(Game().playerProduction, 2);
    EXPECT_EQ(Player().playerUpgrades, (std::vector<int>{0, 0, 0}));
}

struct StatsCase {
    std::string stored;  // the playerUpgrades entry of the saved record
    std::vector<int> levels;
    int capacity;
    float speed;
    float production;
};
void PrintTo(const StatsCase& c, std::ostream* os) {
    *os << "stored " << c.stored;
}

class StoredLevelsTest : public PlayerMovementTest,
                         public ::testing::WithParamInterface<StatsCase> {};

TEST_P(StoredLevelsTest, GiveTheStats) {
    const StatsCase& c = GetParam();
    Store("{\"playerUpgrades\":" + c.stored + "}");
    Launch();
    EXPECT_EQ(Player().playerUpgrades, c.levels);
    EXPECT_EQ(Game().playerCapacity, c.capacity);
    EXPECT_FLOAT_EQ(Game().playerSpeed, c.speed);
    EXPECT_FLOAT_EQ(Game().playerProduction, c.production);
}

INSTANTIATE_TEST_SUITE_P(
    Levels, StoredLevelsTest,
    ::testing::Values(StatsCase{"[3,10,40]", {3, 10, 40}, 4, 7, 0.1f},
                      StatsCase{"[0,0,37]", {0, 0, 37}, 1, 6, 0.15f},
                      StatsCase{"[0,0,38]", {0, 0, 38}, 1, 6, 0.1f},
                      // A short list is filled up with level 0, never read past its end.
                      StatsCase{"[2]", {2, 0, 0}, 3, 6, 2},
                      // A negative level is no level: it reads as 0.
                      StatsCase{"[0,0,-5]", {0, 0, 0}, 1, 6, 2},
                      // Past the cap a level reads as the cap.
                      StatsCase{"[2147483647,0,0]", {1000, 0, 0}, 1001, 6, 2}),
    testing_support::PrintedName());

// A record is never saved half-padded: a kill between saves used to leave "[0]" behind.
TEST_F(PlayerMovementTest, ShortUpgradeLevelsAreSavedOnlyOncePadded) {
    const std::pair<const char*, const char*> cases[] = {{"[]", "[0,0,0]"}, {"[2]", "[2,0,0]"}};
    for (const auto& [stored, padded] : cases) {
        SCOPED_TRACE(stored);
        Store(std::string(R"({"gameLaunch":true,"playerUpgrades":)") + stored + "}");
        std::vector<std::string> saved;
        // After the installer's own listener, which it adds in the first frame.
        Launch(2, [&] {
            Ravlo::Bootstrap::Of(*engine).OnSaveEvent.AddListener(
                [&] { saved.push_back(engine->Store().GetString("saveKey").value_or("")); }, 100);
        });
        ASSERT_FALSE(saved.empty());
        for (const std::string& text : saved) {
            EXPECT_NE(text.find(std::string("\"playerUpgrades\":") + padded), std::string::npos)
                << text;
        }
    }
}

TEST_F(PlayerMovementTest, AnUpgradeRecomputesEveryStat) {
    Launch();
    Player().playerUpgrades = {1, 20, 4};
    engine->Signals().Get<UpgradeSignal>().Dispatch(UpgradeType::Player);
    EXPECT_EQ(Game().playerCapacity, 2);
    EXPECT_FLOAT_EQ(Game().playerSpeed, 8);
    EXPECT_FLOAT_EQ(Game().playerProduction, 1.8f);
}

// Turning comes first and the drive follows the new facing; a stack slows the next step, not
// the one in which it was picked up; a released stick stops the player dead.
TEST_F(PlayerMovementTest, RunsWithTheStickCarriesSlowerAndStopsDead) {
    Launch();
    Stick({1, 0});
    Steps(1);
    ExpectFacing({1, 0, 0});
    Steps(1);
    glm::vec3 move = MoveOfOneStep();
    EXPECT_NEAR(move.x, 6 * kStep, 1e-4f);
    EXPECT_NEAR(move.z, 0, 1e-4f);
    EXPECT_EQ(BoolsSet(), std::vector<std::string>{"isRun"});
    EXPECT_FLOAT_EQ(PlayerAnimator().GetFloat("speed"), 6);

    Carry();
    EXPECT_NEAR(MoveOfOneStep().x, 6 * kStep, 1e-4f);
    EXPECT_NEAR(MoveOfOneStep().x, 4 * kStep, 1e-4f);
    EXPECT_FLOAT_EQ(Game().playerSpeed, 4);
    EXPECT_EQ(BoolsSet(), std::vector<std::string>{"isTakeRun"});
    EXPECT_FLOAT_EQ(PlayerAnimator().GetFloat("speed"), 4);

    Stick({0, 0});
    Steps(1);
    const glm::vec3 stopped = PlayerNode().Position();
    Steps(5);
    EXPECT_EQ(PlayerNode().Position(), stopped);
    EXPECT_EQ(At<host::Rigidbody>("Workshop/Player").Velocity(), glm::vec3(0));
    EXPECT_EQ(BoolsSet(), std::vector<std::string>{"isTake"});
    EXPECT_FLOAT_EQ(PlayerAnimator().GetFloat("speed"), 0);
    EXPECT_FLOAT_EQ(Game().playerSpeed, 4);  // the last moving step's value stays

    Game().itemList.Clear();
    Steps(1);
    EXPECT_TRUE(BoolsSet().empty());
}

TEST_F(PlayerMovementTest, TurnsTowardsAnyStickDirectionAtOnce) {
    Launch();
    Stick({-0.7071f, -0.7071f});
    Steps(2);
    ExpectFacing(glm::normalize(glm::vec3(-1, 0, -1)));
    const glm::vec3 move = MoveOfOneStep();
    EXPECT_NEAR(glm::length(move), 6 * kStep, 1e-4f);
    EXPECT_NEAR(move.x, move.z, 1e-4f);
}

}  // namespace
}  // namespace world_test
