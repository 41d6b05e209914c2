#include "world/juice_system.h"

#include "world/occluder_cut_system.h"

#include <gtest/gtest.h>

#include "host/input/input_module.h"
#include "host/scene/node.h"
#include "host/view/sparkle_burst.h"
#include "support/workshop_fixture.h"

namespace world_test {
namespace {

using JuiceSystemTest = testing_support::WorkshopTest;

int Bursts(host::Engine& engine) {
    return static_cast<int>(engine.GetScene().FindComponents<host::SparkleBurst>().size());
}

// A bought station flashes for a moment and then wears exactly the tints it had.
TEST_F(JuiceSystemTest, ABoughtStationFlashesAndGetsItsOwnTintsBack) {
    Launch();
    auto& juice = System<JuiceSystem>();
    host::Node& desk = Node("CashDesk1");
    Open("CashDesk1");
    std::vector<glm::vec4> before;
    for (const host::Visual* visual : desk.GetComponentsInChildren<host::Visual>()) {
        before.push_back(visual->tint);
    }
    ASSERT_FALSE(before.empty());
    engine->Signals().Get<EffectSignal>().Dispatch(Node("CashDesk1/lockPoint").Ref(),
                                                   EffectType::Unlock);
    ASSERT_EQ(juice.Flashes().size(), 1u);
    const auto lit = desk.GetComponentsInChildren<host::Visual>();
    EXPECT_GT(lit.front()->tint.r, before.front().r);
    RunFor(juice.flashTime + 0.05);
    EXPECT_TRUE(juice.Flashes().empty());
    std::vector<glm::vec4> after;
    for (const host::Visual* visual : desk.GetComponentsInChildren<host::Visual>()) {
        after.push_back(visual->tint);
    }
    EXPECT_EQ(after, before);
}

// A pick-up squashes the character once (a second one while it lasts adds nothing) and it
// ends at its own size.
TEST_F(JuiceSystemTest, APickUpSquashesTheCharacterBackToItsSize) {
    Launch();
    auto& juice = System<JuiceSystem>();
    host::Node& player = PlayerNode();
    engine->Signals().Get<SoundSignal>().Dispatch(host::SoundKind::PickUp);
    engine->Signals().Get<SoundSignal>().Dispatch(host::SoundKind::Drop);
    Frames(3);
    EXPECT_NE(player.LocalScale(), glm::vec3(1));
    RunFor(juice.squashTime + 0.05);
    EXPECT_EQ(player.LocalScale(), glm::vec3(1));
}

// Money landing in a quick run bursts once per interval; running raises dust, standing none.
TEST_F(JuiceSystemTest, CoinsBurstPerIntervalAndDustRisesOnlyWhileRunning) {
    Launch();
    auto& juice = System<JuiceSystem>();
    const int start = Bursts(*engine);
    for (int i = 0; i < 5; ++i) {
        engine->Signals().Get<SoundSignal>().Dispatch(host::SoundKind::CoinCollect);
    }
    EXPECT_EQ(Bursts(*engine), start + 1);

    RunFor(juice.effectLifetime + 0.1);
    const int still = Bursts(*engine);
    RunFor(1);
    EXPECT_EQ(Bursts(*engine), still) << "no dust while standing";
    engine->Input().SetOverride(glm::vec2(0, 1));
    RunFor(1);
    EXPECT_GE(Bursts(*engine), still + 3);
}

// The entrance's awning drops while the character is under it, so it never hides it, and
// stands again once the character has walked on.
TEST_F(JuiceSystemTest, TheEntranceAwningDropsWhileTheCharacterIsUnderIt) {
    Launch();
    const auto& cutter = System<OccluderCutSystem>();
    host::Node& entrance = Node("Hall1/Entrance");
    ASSERT_EQ(entrance.LocalScale(), glm::vec3(1));
    PlayerNode().SetPosition(entrance.Position() + glm::vec3(0, 0, 1));
    RunFor(cutter.cutTime + 0.1);
    EXPECT_NEAR(entrance.LocalScale().y, cutter.lowScale, 1e-4f);
    EXPECT_EQ(entrance.LocalScale().x, 1.0f);
    PlayerNode().SetPosition(glm::vec3(0));
    RunFor(cutter.cutTime + 0.1);
    EXPECT_NEAR(entrance.LocalScale().y, 1.0f, 1e-4f);
}

}  // namespace
}  // namespace world_test
