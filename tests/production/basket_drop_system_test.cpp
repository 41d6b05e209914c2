/*
 * Runs the game with the player placed in or out of the basket trigger and checks that carried
 * items go one per second, from the top of the stack down. StandAt and StandAside move the player,
 * Steps and RunFor let time pass, and the results are read from the carried list and from the
 * progress requests recorded in heard. A request with a duration shows a countdown, and one with
 * start and duration 0 takes it away.
 */
#include "game/production/basket_drop_system.h"

#include <gtest/gtest.h>

#include "game/world/character_component.h"
#include "support/test_engine.h"
#include "support/workshop_fixture.h"

namespace production_test {
namespace {

using testing_support::kFrame;
using testing_support::kStep;

class BasketDropTest : public testing_support::WorkshopTest {
protected:
    host::Node& RingTarget() { return *Game().playerComponent->ProgressPoint(); }
};

TEST_F(BasketDropTest, ThrowsTheTopItemEachCooldownWithAFreshRing) {
    LaunchParked();
    std::vector<host::NodeRef> carried;
    for (ItemType kind : {ItemType::Stone, ItemType::Ring, ItemType::RingJewelry}) {
        carried.push_back(Carry(kind).GetNode().Ref());
    }
    const double entered = Now();
    StandAt("Basket");
    std::vector<std::pair<double, host::NodeRef>> thrown;
    while (Now() < entered + 5) {
        // Only the count is compared, so the thrown item is taken to be the last one: with 3
        // carried it is carried[2], then carried[1], then carried[0].
        const int before = Game().itemList.Count();
        Steps(1);
        if (Game().itemList.Count() < before) {
            thrown.emplace_back(engine->Time().fixedTime, carried[before - 1]);
        }
    }
    ASSERT_EQ(thrown.size(), 3u);
    // The entry time is read between steps, so this gap may be off by a step and a frame. The
    // later gaps compare two physics step times and must match to 1e-4.
    EXPECT_NEAR(thrown[0].first - entered, 1, kStep + kFrame);
    for (std::size_t i = 1; i < thrown.size(); ++i) {
        EXPECT_NEAR(thrown[i].first - thrown[i - 1].first, 1, 1e-4);
    }
    // Each countdown starts at entering or at the throw before, none after the last.
    ASSERT_EQ(heard.progress.size(), 3u);
    for (std::size_t i = 0; i < heard.progress.size(); ++i) {
        EXPECT_EQ(heard.progress[i].target, &RingTarget());
        EXPECT_FLOAT_EQ(heard.progress[i].duration, 1);
    }
    EXPECT_NEAR(heard.progress[1].start, thrown[0].first, 1e-4);
    EXPECT_NEAR(heard.progress[2].start, thrown[1].first, 1e-4);
    // Thrown in and gone, each landing asking for the player's bubble.
    for (const auto& entry : carried) {
        EXPECT_FALSE(entry);
    }
    EXPECT_EQ(PlayerBubbles().size(), 3u);
}

TEST_F(BasketDropTest, LeavingEarlyThrowsNothing) {
    LaunchParked();
    Carry(ItemType::Gold);
    Carry(ItemType::Silver);
    StandAt("Basket");
    // 0.8 s ends before the one-second countdown does, so the second request must be the removal
    // and both items stay.
    RunFor(0.8);
    StandAside();
    Steps(1);
    ASSERT_EQ(heard.progress.size(), 2u);
    EXPECT_FLOAT_EQ(heard.progress[1].start, 0);
    EXPECT_FLOAT_EQ(heard.progress[1].duration, 0);
    RunFor(2);
    EXPECT_EQ(CarriedKinds(), (std::vector<ItemType>{ItemType::Gold, ItemType::Silver}));
}

TEST_F(BasketDropTest, AnEmptyStackArmsNothing) {
    LaunchParked();
    StandAt("Basket");
    RunFor(2);
    EXPECT_TRUE(heard.progress.empty());
}

}  // namespace
}  // namespace production_test
