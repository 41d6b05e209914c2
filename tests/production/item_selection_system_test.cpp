/*
 * Checks how an open source fills the player's stack: one item on entering, then one per second
 * until the stack is full or the player leaves. Each test opens its sources and sets the capacity,
 * then uses PickUpsDuring to run step by step and collect the pick-up times. The cooldown outlives
 * a short exit, and raising the capacity while standing in the trigger does not start the pick-up
 * again.
 */
#include "game/production/item_selection_system.h"

#include <gtest/gtest.h>

#include "host/ui/ui_label.h"
#include "support/test_engine.h"
#include "support/workshop_fixture.h"

namespace production_test {
namespace {

using testing_support::kFrame;
using testing_support::kStep;

class ItemSelectionTest : public testing_support::WorkshopTest {
protected:
    // Runs step by step for `seconds`, noting the physics step at which each item joined the
    // stack (a frame holds at most one step).
    std::vector<double> PickUpsDuring(double seconds) {
        std::vector<double> times;
        const double end = Now() + seconds;
        // Counting starts from what is already carried, so items added before the call are not
        // reported as pick-ups.
        int count = Game().itemList.Count();
        while (Now() < end) {
            Steps(1);
            // One time is noted per item, so a rise of two within a step gives the same time twice
            // and shows up as a wrong count.
            for (; count < Game().itemList.Count(); ++count) {
                times.push_back(engine->Time().fixedTime);
            }
            // Also follows the count down; otherwise a pick-up after a loss would go unnoticed
            // until the old height was passed.
            count = Game().itemList.Count();
        }
        return times;
    }
    bool ShowsMax() const {
        for (const host::UiLabel* label : engine->GetScene().FindComponents<host::UiLabel>()) {
            if (label->text == "MAX") {
                return true;
            }
        }
        return false;
    }
};

TEST_F(ItemSelectionTest, FillsTheStackToCapacityOneItemPerCooldown) {
    LaunchParked();
    Open("StoneSource");
    Game().playerCapacity = 3;
    const double entered = Now();
    StandAt("StoneSource/triggerPoint");
    // Pick-ups fall at about 0, 1 and 2 s. The window of 4.5 s would also catch those at 3 and 4 s
    // if the capacity did not hold.
    const std::vector<double> taken = PickUpsDuring(4.5);
    ASSERT_EQ(taken.size(), 3u);
    // The first at the first step inside, then exactly one cooldown apart.
    EXPECT_NEAR(taken[0], entered, kStep + kFrame);
    EXPECT_NEAR(taken[1] - taken[0], 1, 1e-4);
    EXPECT_NEAR(taken[2] - taken[1], 1, 1e-4);
    EXPECT_EQ(CarriedKinds(),
              (std::vector<ItemType>{ItemType::Stone, ItemType::Stone, ItemType::Stone}));

    // Each lands half a second after it was made, hanging on the one below.
    const std::vector<testing_support::BubbleAsk> landings = PlayerBubbles();
    ASSERT_EQ(landings.size(), 3u);
    for (std::size_t i = 0; i < landings.size(); ++i) {
        EXPECT_NEAR(landings[i].time - taken[i], 0.5, 2 * kFrame);
        EXPECT_EQ(landings[i].target, &Anchor());
    }
    EXPECT_EQ(heard.haptics.size(), 3u);
    EXPECT_EQ(Game().itemList.At(0)->GetNode().Parent(), &StackBase());
    for (std::size_t k = 1; k < 3; ++k) {
        EXPECT_EQ(Game().itemList.At(k)->GetNode().Parent(),
                  Game().itemList.At(k - 1)->StackPoint());
        EXPECT_NEAR(glm::length(Game().itemList.At(k)->GetNode().LocalPosition()), 0, 1e-4);
    }
    Frames(2);
    EXPECT_TRUE(ShowsMax());
}

TEST_F(ItemSelectionTest, AClosedSourceGivesNothing) {
    LaunchParked();
    Game().playerCapacity = 3;
    StandAt("StoneSource/triggerPoint");
    RunFor(2);
    EXPECT_TRUE(Game().itemList.Empty());
}

TEST_F(ItemSelectionTest, ReenteringBeforeTheCooldownWaitsForIt) {
    LaunchParked();
    Open("GoldSource");
    Game().playerCapacity = 3;
    StandAt("GoldSource/triggerPoint");
    // The player is back about 0.5 s after the first item. The second must come at 1 s after it,
    // neither at once on entry nor a full cooldown after entering again.
    const std::vector<double> first = PickUpsDuring(0.3);
    ASSERT_EQ(first.size(), 1u);
    StandAside();
    RunFor(0.2);
    StandAt("GoldSource/triggerPoint");
    const std::vector<double> second = PickUpsDuring(1);
    ASSERT_EQ(second.size(), 1u);
    EXPECT_NEAR(second[0] - first[0], 1, 1e-4);
}

TEST_F(ItemSelectionTest, LeavingStopsThePickUpAndAFullStackStaysIdle) {
    LaunchParked();
    Open("GoldSource");
    Game().playerCapacity = 2;
    StandAt("GoldSource/triggerPoint");
    // Takes one item of two and leaves before the second is due, so room remains and only the exit
    // can explain the empty result below.
    PickUpsDuring(0.5);
    StandAside();
    EXPECT_TRUE(PickUpsDuring(1.5).empty());
    // Taking more room does not restart the pick-up until the player enters again.
    StandAt("GoldSource/triggerPoint");
    // The cooldown ran out while the player was away, so an item comes at once on entry and fills
    // the stack.
    ASSERT_EQ(PickUpsDuring(0.1).size(), 1u);
    EXPECT_TRUE(PickUpsDuring(1.5).empty());
    Game().playerCapacity = 3;
    EXPECT_TRUE(PickUpsDuring(1.5).empty());
}

TEST_F(ItemSelectionTest, GoingStraightOnToTheNextSourceKeepsGiving) {
    LaunchParked();
    Open("GoldSource");
    Open("StoneSource");
    Game().playerCapacity = 3;
    StandAt("GoldSource/triggerPoint");
    ASSERT_EQ(PickUpsDuring(0.2).size(), 1u);
    // Entering the stone source and leaving the gold one fall in the same step.
    StandAt("StoneSource/triggerPoint");
    // The gold leaves room for two stones, and 2.5 s is long enough for both. If the late exit
    // from the gold source ended the pick-up, none would come.
    const std::vector<double> stones = PickUpsDuring(2.5);
    EXPECT_EQ(stones.size(), 2u);
    EXPECT_EQ(CarriedKinds(),
              (std::vector<ItemType>{ItemType::Gold, ItemType::Stone, ItemType::Stone}));
    StandAside();
    // The extra room makes sure that it is the exit, not a full stack, that stops the pick-up.
    Game().playerCapacity = 4;
    EXPECT_TRUE(PickUpsDuring(1.5).empty());
}

TEST_F(ItemSelectionTest, KindsMixOnTheStack) {
    LaunchParked();
    Open("GoldSource");
    Game().playerCapacity = 3;
    Carry(ItemType::Silver);
    Carry(ItemType::RingJewelry);
    StandAt("GoldSource/triggerPoint");
    PickUpsDuring(0.2);
    EXPECT_EQ(CarriedKinds(),
              (std::vector<ItemType>{ItemType::Silver, ItemType::RingJewelry, ItemType::Gold}));
}

}  // namespace
}  // namespace production_test
