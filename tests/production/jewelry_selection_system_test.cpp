/*
 * Checks how finished jewelry moves from a table's pile to the player's stack. Pieces are made by
 * calling the crafting step directly, and the player then stands at the jewelry trigger. A piece
 * can be taken only after it has landed; the last on the pile goes first, one per second, as long
 * as the stack has room.
 */
#include "game/production/jewelry_selection_system.h"

#include <gtest/gtest.h>

#include "game/production/jewelry_production_system.h"
#include "support/test_engine.h"
#include "support/workshop_fixture.h"

namespace production_test {
namespace {

using testing_support::kFrame;

class JewelrySelectionTest : public testing_support::WorkshopTest {
protected:
    void LaunchWithTable() {
        LaunchParked();
        Open("RingTable");
    }
    TableComponent::Items& Pile() { return Table("RingTable").JewelryList(); }
    // A piece made by the crafting step itself, still flying onto the pile.
    ItemComponent& Craft() {
        // Skips the countdown and the ingredients. The piece is on the pile as soon as the call
        // returns, so the last entry is the new one.
        System<JewelryProductionSystem>().CreateJewelry(Table("RingTable"));
        return *Pile().back();
    }
    void Land() {
        // Watches only the newest piece, and the pile must not be empty.
        while (Pile().back()->GetItemStage() == ItemStage::Flying) {
            Frames(1);
        }
    }
};

TEST_F(JewelrySelectionTest, APieceIsTakenOnlyOnceItHasLanded) {
    LaunchWithTable();
    Game().playerCapacity = 3;
    ItemComponent& piece = Craft();
    StandAt("RingTable/triggerJewelryPoint");
    while (piece.GetItemStage() == ItemStage::Flying) {
        // The player is in the trigger during the whole flight, so the stack stays empty only
        // because the piece has not landed.
        Steps(1);
        EXPECT_TRUE(Game().itemList.Empty());
    }
    Steps(1);
    ASSERT_EQ(Game().itemList.Count(), 1);
    EXPECT_EQ(Game().itemList.At(0), &piece);
    EXPECT_TRUE(Pile().empty());
    EXPECT_EQ(piece.GetNode().Parent(), &StackBase());
    // The flight takes two halves of cooldown / 2.25, then the bubble and the pulse.
    const double taken = Now();
    while (PlayerBubbles().empty() && Now() < taken + 3) {
        Frames(1);
    }
    // With a cooldown of 1 s this is about 0.89 s, so the flight ends before the next piece could
    // be taken.
    EXPECT_NEAR(Now() - taken, 2 / 2.25, 2 * kFrame);
    EXPECT_EQ(heard.haptics.size(), 1u);
}

TEST_F(JewelrySelectionTest, TakesTheTopPieceOncePerCooldownUpToCapacity) {
    LaunchWithTable();
    Game().playerCapacity = 3;
    // The stone uses one of three places, so only two of the three pieces fit.
    Carry(ItemType::Stone);
    std::vector<ItemComponent*> made;
    for (int i = 0; i < 3; ++i) {
        made.push_back(&Craft());
    }
    Land();
    RunFor(1.1);
    StandAt("RingTable/triggerJewelryPoint");
    std::vector<double> times;
    while (Now() < 4) {
        const int before = Game().itemList.Count();
        Steps(1);
        if (Game().itemList.Count() > before) {
            times.push_back(engine->Time().fixedTime);
        }
    }
    ASSERT_EQ(times.size(), 2u);
    EXPECT_NEAR(times[1] - times[0], 1, 1e-4);
    // made[2] was laid last and is taken first, so it ends up below made[1] on the stack.
    EXPECT_EQ(Game().itemList.At(1), made[2]);
    EXPECT_EQ(Game().itemList.At(2), made[1]);
    EXPECT_EQ(Game().itemList.At(2)->GetNode().Parent(), Game().itemList.At(1)->StackPoint());
    // The stack is full: the last piece stays.
    RunFor(1);
    EXPECT_EQ(Pile().size(), 1u);
    EXPECT_EQ(PlayerBubbles().size(), 2u);
}

TEST_F(JewelrySelectionTest, AnEmptyPileGivesNothingAndLeavingEndsThePickUp) {
    LaunchWithTable();
    Game().playerCapacity = 3;
    StandAt("RingTable/triggerJewelryPoint");
    RunFor(1.5);
    EXPECT_TRUE(Game().itemList.Empty());
    StandAside();
    Steps(2);
    Craft();
    Land();
    // Two seconds is longer than the cooldown, so a pick-up still active after the exit would take
    // the landed piece.
    RunFor(2);
    EXPECT_TRUE(Game().itemList.Empty());
    EXPECT_EQ(Pile().size(), 1u);
}

}  // namespace
}  // namespace production_test
