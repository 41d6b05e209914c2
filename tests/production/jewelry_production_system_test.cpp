/*
 * Checks crafting at a table from stocked ingredients to the finished piece. While the player
 * stands at the production point and every slot holds its amount, a countdown of playerProduction
 * runs; when it ends, the ingredients are used up and the piece appears half a second later on the
 * table's pile. Leaving or losing stock during the countdown cancels it, but once it has ended the
 * piece is made even if the player walks away. The helpers stock the slots directly and sort the
 * recorded progress requests into countdowns and removals.
 */
#include "game/production/jewelry_production_system.h"

#include <gtest/gtest.h>

#include "game/world/character_component.h"
#include "support/test_engine.h"
#include "support/workshop_fixture.h"

namespace production_test {
namespace {

using testing_support::kFrame;
using testing_support::kStep;

class JewelryProductionTest : public testing_support::WorkshopTest {
protected:
    // Slots are looked up by raw kind but hold processed pieces, so rings go into the gold slot
    // and Stone_2 into the stone slot. No conveyor run is needed.
    void LaunchWithStock(int rings, int stones) {
        LaunchParked();
        Open("RingTable");
        for (int i = 0; i < rings; ++i) {
            Stock(Slot(ItemType::Gold), ItemType::Ring);
        }
        for (int i = 0; i < stones; ++i) {
            Stock(Slot(ItemType::Stone), ItemType::Stone_2);
        }
    }
    TableItemData& Slot(ItemType raw) { return *Table("RingTable").SlotForRaw(raw); }
    TableComponent::Items& Pile() { return Table("RingTable").JewelryList(); }
    host::Node& ProductionTarget() { return *Game().playerComponent->ProductionPoint(); }
    // Countdowns shown (duration > 0) and removals (duration 0) over the crafting point.
    std::vector<testing_support::ProgressAsk> Rings(bool shown) const {
        std::vector<testing_support::ProgressAsk> found;
        for (const testing_support::ProgressAsk& ask : heard.progress) {
            // Comparing the two truth values serves both uses: a duration of 0 gives false, which
            // matches only when shown is false.
            if ((ask.duration > 0) == shown) {
                found.push_back(ask);
            }
        }
        return found;
    }
    // The limit is a point in game time, not a length. Running into it also returns a time, so
    // callers should check the pile as well.
    double RunUntilJewelry(double limit) {
        while (Pile().empty() && Now() < limit) {
            Frames(1);
        }
        return Now();
    }
};

TEST_F(JewelryProductionTest, CraftsAfterTheCountdownAndHalfASecond) {
    LaunchWithStock(1, 1);
    // Taken before crafting, because the items leave their slots and are destroyed.
    std::vector<host::NodeRef> ingredients = {Slot(ItemType::Gold).Item[0]->GetNode().Ref(),
                                              Slot(ItemType::Stone).Item[0]->GetNode().Ref()};
    const double entered = Now();
    StandAt("RingTable/productionPoint");
    Steps(2);  // entering, then the first stay
    ASSERT_EQ(Rings(true).size(), 1u);
    const testing_support::ProgressAsk ring = Rings(true)[0];
    EXPECT_EQ(ring.target, &ProductionTarget());
    EXPECT_NEAR(ring.start, entered, 2 * kStep + kFrame);
    EXPECT_FLOAT_EQ(ring.duration, Game().playerProduction);

    const double made = RunUntilJewelry(entered + 5);
    ASSERT_EQ(Pile().size(), 1u);
    // The time is counted from the start of the countdown, not from entering, so the steps needed
    // to notice the player don't add to the error.
    EXPECT_NEAR(made - ring.start, Game().playerProduction + 0.5, kStep + kFrame);
    ItemComponent& jewelry = *Pile()[0];
    EXPECT_EQ(jewelry.GetItemType(), ItemType::RingJewelry);
    EXPECT_EQ(jewelry.GetItemStage(), ItemStage::Flying);
    EXPECT_EQ(jewelry.GetNode().Parent(), Table("RingTable").JewelryPoint());
    EXPECT_EQ(Slot(ItemType::Gold).ItemCount(), 0);
    EXPECT_EQ(Slot(ItemType::Stone).ItemCount(), 0);
    // The ingredients flew into the production spot and are gone.
    EXPECT_FALSE(ingredients[0]);
    EXPECT_FALSE(ingredients[1]);

    ASSERT_EQ(heard.effects.size(), 2u);
    EXPECT_EQ(heard.effects[0].type, EffectType::JewelryProduction);
    // The production effect comes halfway through the half second, a quarter second before the
    // piece exists.
    EXPECT_NEAR(heard.effects[0].time, made - 0.25, kFrame + 1e-6);
    EXPECT_EQ(heard.effects[1].type, EffectType::JewelryCreate);
    EXPECT_EQ(heard.effects[1].target, &jewelry.GetNode());
    ASSERT_FALSE(heard.haptics.empty());
    EXPECT_EQ(heard.haptics.back().kind, host::HapticKind::MediumImpact);

    while (jewelry.GetItemStage() == ItemStage::Flying && Now() < made + 3) {
        Frames(1);
    }
    // The flight onto the pile takes one second, longer than the wait before the piece was made.
    EXPECT_NEAR(Now() - made, 1, 2 * kFrame);
    // The stock is spent: no second countdown.
    RunFor(1);
    EXPECT_EQ(Rings(true).size(), 1u);
}

TEST_F(JewelryProductionTest, LeavingDuringTheCountdownCancelsIt) {
    LaunchWithStock(1, 1);
    StandAt("RingTable/productionPoint");
    // Must stay shorter than playerProduction, or the countdown would be over before the player
    // leaves.
    RunFor(1);
    StandAside();
    Steps(1);
    ASSERT_EQ(Rings(false).size(), 1u);
    EXPECT_EQ(Rings(false)[0].target, &ProductionTarget());
    RunFor(3);
    EXPECT_TRUE(Pile().empty());
    EXPECT_EQ(Slot(ItemType::Gold).ItemCount(), 1);
    // Back at the table the countdown starts from the beginning.
    StandAt("RingTable/productionPoint");
    const double back = Now();
    // A countdown picked up where it stopped would end about a second too early and miss this
    // range.
    EXPECT_NEAR(RunUntilJewelry(back + 5) - back, Game().playerProduction + 0.5,
                2 * kStep + kFrame);
}

TEST_F(JewelryProductionTest, ANotReadyTableStartsNothing) {
    // A single missing stone is enough: the table is ready only when every slot has its amount.
    LaunchWithStock(1, 0);
    StandAt("RingTable/productionPoint");
    RunFor(3);
    EXPECT_TRUE(heard.progress.empty());
    EXPECT_TRUE(Pile().empty());
}

TEST_F(JewelryProductionTest, ConsumesEachSlotsAmountAndStaysIdleWhenShort) {
    LaunchWithStock(5, 1);
    // One piece now costs two rings and one stone, leaving 5 - 2 = 3 rings and no stone.
    Slot(ItemType::Gold).Amount = 2;
    std::vector<ItemComponent*> rings;
    for (const auto& ring : Slot(ItemType::Gold).Item) {
        rings.push_back(ring.Get());
    }
    StandAt("RingTable/productionPoint");
    RunUntilJewelry(Now() + 5);
    EXPECT_EQ(Pile().size(), 1u);
    // Taken from the end of the stock, so the rule still holds for the rest.
    EXPECT_EQ(Kinds(Slot(ItemType::Gold).Item), std::vector<ItemType>(3, ItemType::Ring));
    // The rings at indexes 4 and 3 are used, so the one at index 2 becomes the last.
    EXPECT_EQ(Slot(ItemType::Gold).Item.back(), rings[2]);
    EXPECT_EQ(Slot(ItemType::Stone).ItemCount(), 0);
    // Three rings would do for another piece, but without a stone no second countdown may start.
    RunFor(4);
    EXPECT_EQ(Pile().size(), 1u);
    EXPECT_EQ(Rings(true).size(), 1u);
}

TEST_F(JewelryProductionTest, EnoughStockStartsTheNextCountdownAtOnce) {
    LaunchWithStock(2, 2);
    StandAt("RingTable/productionPoint");
    // Stops shortly after the first countdown, about 0.4 s before its piece appears. The second
    // countdown must already be running, so it doesn't wait for the piece.
    RunFor(Game().playerProduction + 0.1);
    const std::vector<testing_support::ProgressAsk> rings = Rings(true);
    ASSERT_EQ(rings.size(), 2u);
    // The countdown ends in one stay step and the next starts in the following one.
    EXPECT_NEAR(rings[1].start - rings[0].start, Game().playerProduction + kStep, 1e-4);
    // The second piece is due half a second after its countdown; the full second leaves time for
    // it.
    RunFor(Game().playerProduction + 1);
    EXPECT_EQ(Pile().size(), 2u);
    // The second piece stacks on the first.
    EXPECT_EQ(Pile()[1]->GetNode().Parent(), Pile()[0]->StackPoint());
}

TEST_F(JewelryProductionTest, StockTakenDuringTheCountdownStopsIt) {
    LaunchWithStock(1, 1);
    StandAt("RingTable/productionPoint");
    RunFor(1);
    // An assembler takes the stone.
    Slot(ItemType::Stone).Item.pop_back();
    // Stock is checked again while the player stays, so one step is enough to take the countdown
    // away. The gold must not be used up by the cancelled try.
    Steps(1);
    ASSERT_EQ(Rings(false).size(), 1u);
    RunFor(2);
    EXPECT_TRUE(Pile().empty());
    EXPECT_EQ(Slot(ItemType::Gold).ItemCount(), 1);
}

TEST_F(JewelryProductionTest, AStartedCraftingEndsAtItsOwnTable) {
    LaunchWithStock(1, 1);
    Open("EarringsTable");
    StandAt("RingTable/productionPoint");
    // The countdown is over but the piece is still about 0.4 s away, so the move falls between the
    // two.
    RunFor(Game().playerProduction + 0.1);
    // Within the half second before the piece appears the player walks to another table.
    StandAt("EarringsTable/productionPoint");
    RunFor(1);
    EXPECT_EQ(Pile().size(), 1u);
    // This table is open but has no stock, so a piece here could only come from the crafting begun
    // at the ring table.
    EXPECT_TRUE(Table("EarringsTable").JewelryList().empty());
}

}  // namespace
}  // namespace production_test
