/*
 * Checks the way of raw items from the player's stack to the processed stock of a table. Standing
 * at the conveyor trigger drops accepted items into the queue of their slot, and conveyor ticks
 * then carry one item at a time along three belt points and lay it down as its processed kind. The
 * tests share the ring table, whose gold and stone slots take part. Where queues have to stay as
 * they were filled, ticks are held back through the system's nextUpdate.
 */
#include "game/production/conveyor_work_system.h"

#include <gtest/gtest.h>

#include <algorithm>

#include "support/case_name.h"
#include "support/test_engine.h"
#include "support/workshop_fixture.h"

namespace production_test {
namespace {

using testing_support::kFrame;

class ConveyorTest : public testing_support::WorkshopTest {
protected:
    void LaunchWithRingTable() {
        LaunchParked();
        Open("RingTable");
    }
    TableItemData& Slot(ItemType raw) { return *Table("RingTable").SlotForRaw(raw); }
    ConveyorWorkSystem& Work() { return System<ConveyorWorkSystem>(); }
    // Everything the conveyor of the ring table holds: queued or on the belt.
    std::vector<ItemComponent*> OnConveyor() {
        // Queues come first, slot by slot, and the belt item last, so the order says nothing about
        // when an item was dropped.
        std::vector<ItemComponent*> held;
        for (TableItemData& slot : Table("RingTable").ItemList()) {
            for (const auto& entry : slot.ConveyorItem) {
                held.push_back(entry.Get());
            }
        }
        if (ItemComponent* belt = Conveyor("RingTable").ItemProduction()) {
            held.push_back(belt);
        }
        return held;
    }
    // A due time of 1e9 is never reached in a test, so queues fill without being drained. Setting
    // it to 0 makes the next tick due at once.
    void PauseTicks() { Work().nextUpdate = 1e9; }
    void ResumeTicks() { Work().nextUpdate = 0; }
    // Runs until the next conveyor tick has happened.
    void Tick() {
        // The due time is copied because a tick moves nextUpdate on; comparing with the live value
        // would chase a moving target. Don't call this while ticks are paused, as it would run
        // frames until 1e9. After ResumeTicks the loop is skipped and the single frame below does
        // the tick.
        const double due = Work().nextUpdate;
        while (Now() < due) {
            Frames(1);
        }
        Frames(1);
    }
};

TEST_F(ConveyorTest, AcceptedItemsLeaveTopFirstAndTheOthersCloseRanks) {
    LaunchWithRingTable();
    // The ring table refuses silver, so indexes 1 and 4 stay and the golds leave as 5, 3, 2, 0.
    const ItemType kinds[] = {ItemType::Gold, ItemType::Silver, ItemType::Gold,
                              ItemType::Gold, ItemType::Silver, ItemType::Gold};
    std::vector<ItemComponent*> carried;
    for (ItemType kind : kinds) {
        carried.push_back(&Carry(kind));
    }
    PauseTicks();
    StandAt("RingTable/triggerConveyorPoint");
    std::vector<ItemComponent*> left;
    std::vector<double> times;
    // The time limit keeps a drop that stops early from looping forever; the comparison below then
    // fails on the missing items.
    while (left.size() < 4 && Now() < 3) {
        Frames(1);
        for (ItemComponent* item : carried) {
            const bool carriedNow = Game().itemList.Contains(*item);
            if (!carriedNow && std::find(left.begin(), left.end(), item) == left.end()) {
                left.push_back(item);
                times.push_back(Now());
            }
        }
    }
    EXPECT_EQ(left, (std::vector<ItemComponent*>{carried[5], carried[3], carried[2], carried[0]}));
    ASSERT_EQ(times.size(), 4u);
    for (std::size_t i = 1; i < times.size(); ++i) {
        // The half second is shared among all 6 items carried on entry, silver included, which
        // gives about 0.083 s. Skipping a silver costs no extra turn: the gap from carried[5] to
        // carried[3] is the same as from carried[3] to carried[2].
        EXPECT_NEAR(times[i] - times[i - 1], 0.5 / 6, kFrame + 1e-6);
    }
    RunFor(1);
    ASSERT_EQ(CarriedKinds(), (std::vector<ItemType>{ItemType::Silver, ItemType::Silver}));
    EXPECT_EQ(carried[1]->GetNode().Parent(), &StackBase());
    // The upper silver hung on a gold that has left, so it must now hang on the lower silver.
    EXPECT_EQ(carried[4]->GetNode().Parent(), carried[1]->StackPoint());
    // Queued in the order dropped, the later ones stacked on the queue's one place.
    TableItemData& gold = Slot(ItemType::Gold);
    ASSERT_EQ(gold.ConveyorItem.size(), 4u);
    EXPECT_EQ(gold.ConveyorItem[0], carried[5]);
    EXPECT_EQ(carried[5]->GetNode().Parent(), gold.ConveyorPlace[0].Get());
    EXPECT_EQ(carried[3]->GetNode().Parent(), carried[5]->StackPoint());
    EXPECT_EQ(carried[0]->GetNode().Parent(), carried[2]->StackPoint());
    for (const auto& queued : gold.ConveyorItem) {
        EXPECT_EQ(queued->GetItemStage(), ItemStage::Resting);
    }
    EXPECT_EQ(PlayerBubbles().size(), 4u);
    EXPECT_EQ(heard.haptics.size(), 4u);
}

TEST_F(ConveyorTest, OneItemLeavesTheBeltEveryFourTicksAsItsProcessedKind) {
    LaunchWithRingTable();
    TableItemData& stone = Slot(ItemType::Stone);
    ConveyorComponent& conveyor = Conveyor("RingTable");
    for (int i = 0; i < 3; ++i) {
        Queue(stone, ItemType::Stone);
    }
    // The pointer is taken before the tick, since loading the belt removes the item from the
    // queue.
    ItemComponent* last = stone.ConveyorItem.back().Get();
    Tick();
    // The most recently queued item rides first, out of every queue.
    ASSERT_EQ(conveyor.ItemProduction(), last);
    EXPECT_EQ(stone.ConveyorItemCount(), 2);
    EXPECT_EQ(last->GetItemStage(), ItemStage::BeltEntry);
    EXPECT_EQ(last->GetNode().Parent(), conveyor.ProductionPointList()[0].Get());
    Tick();
    EXPECT_EQ(last->GetItemStage(), ItemStage::BeltMiddle);
    EXPECT_EQ(last->GetNode().Parent(), conveyor.ProductionPointList()[1].Get());
    // The third tick replaces the raw item with a new one. The reference shows that the old node
    // is gone, and last must not be used after this point.
    const host::NodeRef raw = last->GetNode().Ref();
    Tick();
    ItemComponent* cut = conveyor.ItemProduction();
    ASSERT_NE(cut, nullptr);
    EXPECT_EQ(cut->GetItemType(), ItemType::Stone_2);
    EXPECT_EQ(cut->GetItemStage(), ItemStage::BeltExit);
    EXPECT_EQ(cut->GetNode().Parent(), conveyor.ProductionPointList()[2].Get());
    EXPECT_FALSE(raw);
    ASSERT_EQ(heard.effects.size(), 1u);
    EXPECT_EQ(heard.effects[0].type, EffectType::ItemProcessing);
    EXPECT_EQ(heard.effects[0].target, &cut->GetNode());
    // The fourth tick frees the belt and moves the piece into the slot's stock, so the next item
    // can only be loaded by the tick after it.
    Tick();
    EXPECT_EQ(conveyor.ItemProduction(), nullptr);
    ASSERT_EQ(stone.ItemCount(), 1);
    EXPECT_EQ(stone.Item[0], cut);
    EXPECT_EQ(cut->GetItemStage(), ItemStage::Resting);
    EXPECT_EQ(cut->GetNode().Parent(), stone.Place[0].Get());

    // The next two follow four ticks apart: place 1, then on top of the first.
    std::vector<double> laid;
    while (stone.ItemCount() < 3 && Now() < 10) {
        const int before = stone.ItemCount();
        Frames(1);
        if (stone.ItemCount() > before) {
            laid.push_back(Now());
        }
    }
    ASSERT_EQ(laid.size(), 2u);
    // Load, middle, exit and laying down take four ticks of 0.25 s, so finished pieces follow each
    // other by one second.
    EXPECT_NEAR(laid[1] - laid[0], 4 * 0.25, kFrame + 1e-6);
    EXPECT_EQ(stone.Item[1]->GetNode().Parent(), stone.Place[1].Get());
    // Both places are taken by then, so the piece with index 2 starts the second layer on the one
    // with index 0.
    EXPECT_EQ(stone.Item[2]->GetNode().Parent(), stone.Item[0]->StackPoint());
    RunFor(1.1);
    EXPECT_NEAR(glm::length(stone.Item[2]->GetNode().LocalPosition()), 0, 1e-4);
}

// The stocks count processed pieces already lying in each slot, while served is the raw kind
// expected on the belt.
struct ChoiceCase {
    int goldStock;
    int stoneStock;
    ItemType served;
};
// GoogleTest finds this by argument-dependent lookup, so it has to stay in the same namespace as
// ChoiceCase.
void PrintTo(const ChoiceCase& c, std::ostream* os) {
    *os << "gold " << c.goldStock << " stone " << c.stoneStock;
}

class ConveyorChoiceTest : public ConveyorTest, public ::testing::WithParamInterface<ChoiceCase> {};

TEST_P(ConveyorChoiceTest, ServesTheSlotWithLessStockTheFirstOnATie) {
    const ChoiceCase& c = GetParam();
    LaunchWithRingTable();
    // Without the pause a tick could load the gold before the stone is queued, and the choice
    // would not be between two slots.
    PauseTicks();
    for (int i = 0; i < c.goldStock; ++i) {
        Stock(Slot(ItemType::Gold), ItemType::Ring);
    }
    for (int i = 0; i < c.stoneStock; ++i) {
        Stock(Slot(ItemType::Stone), ItemType::Stone_2);
    }
    Queue(Slot(ItemType::Gold), ItemType::Gold);
    Queue(Slot(ItemType::Stone), ItemType::Stone);
    ResumeTicks();
    Tick();
    ItemComponent* belt = Conveyor("RingTable").ItemProduction();
    ASSERT_NE(belt, nullptr);
    // The first tick only loads the item, so it still has its raw kind here; processing comes two
    // ticks later.
    EXPECT_EQ(belt->GetItemType(), c.served);
}

// With 3 gold and 2 stone pieces in stock the stone slot is shorter and is served. At 2 and 2, or
// 0 and 0, the gold slot wins as the first in the table's list.
INSTANTIATE_TEST_SUITE_P(Stocks, ConveyorChoiceTest,
                         ::testing::Values(ChoiceCase{0, 0, ItemType::Gold},
                                           ChoiceCase{1, 0, ItemType::Stone},
                                           ChoiceCase{0, 1, ItemType::Gold},
                                           ChoiceCase{3, 2, ItemType::Stone},
                                           ChoiceCase{2, 2, ItemType::Gold}),
                         testing_support::PrintedName());

TEST_F(ConveyorTest, AnItemStillFlyingRidesOnlyOnceItHasLanded) {
    LaunchWithRingTable();
    Carry(ItemType::Gold);
    StandAt("RingTable/triggerConveyorPoint");
    Steps(1);
    ConveyorComponent& conveyor = Conveyor("RingTable");
    // Ticks are running here, so the item is looked for in the queue first and otherwise on the
    // belt.
    ItemComponent* gold = Slot(ItemType::Gold).ConveyorItem.empty()
                              ? conveyor.ItemProduction()
                              : Slot(ItemType::Gold).ConveyorItem.back().Get();
    ASSERT_NE(gold, nullptr);
    const host::Node* queuePlace = Slot(ItemType::Gold).ConveyorPlace[0].Get();
    while (gold->GetItemStage() == ItemStage::Flying && Now() < 5) {
        EXPECT_EQ(gold->GetNode().Parent(), queuePlace);
        Frames(1);
    }
    // Resting means it has landed but was not loaded in the same frame, so the next tick must be
    // the one that puts it on the belt.
    EXPECT_EQ(gold->GetItemStage(), ItemStage::Resting);
    Tick();
    EXPECT_EQ(gold->GetItemStage(), ItemStage::BeltEntry);
}

TEST_F(ConveyorTest, EnteringAgainDropsAgainStayingDoesNot) {
    LaunchWithRingTable();
    // With ticks running, the stone could already be on the belt when the queue is counted at the
    // end, giving 0 instead of 1.
    PauseTicks();
    Carry(ItemType::Gold);
    StandAt("RingTable/triggerConveyorPoint");
    RunFor(0.5);
    EXPECT_TRUE(Game().itemList.Empty());
    Carry(ItemType::Stone);
    RunFor(1);
    EXPECT_EQ(CarriedKinds(), std::vector<ItemType>{ItemType::Stone});
    StandAside();
    // The steps let the exit be noticed before the player is put back, otherwise there would be no
    // new entry.
    Steps(2);
    StandAt("RingTable/triggerConveyorPoint");
    RunFor(0.5);
    EXPECT_TRUE(Game().itemList.Empty());
    EXPECT_EQ(Slot(ItemType::Stone).ConveyorItemCount(), 1);
}

TEST_F(ConveyorTest, AClosedTableOrNothingAcceptedDropsNothing) {
    LaunchParked();
    Carry(ItemType::Gold);
    StandAt("RingTable/triggerConveyorPoint");
    RunFor(0.5);
    EXPECT_EQ(CarriedKinds(), std::vector<ItemType>{ItemType::Gold});
    StandAside();
    Steps(2);
    Open("RingTable");
    // The gold has to go, since the table is open from here on and would accept it. What is left
    // tests only the refusal of kinds.
    Game().itemList.Clear();
    Carry(ItemType::Silver);
    Carry(ItemType::RingJewelry);
    StandAt("RingTable/triggerConveyorPoint");
    RunFor(0.5);
    EXPECT_EQ(CarriedKinds(), (std::vector<ItemType>{ItemType::Silver, ItemType::RingJewelry}));
    EXPECT_TRUE(OnConveyor().empty());
}

TEST_F(ConveyorTest, TwoDropRunsOnOneStackHandOverEveryItemOnce) {
    LaunchWithRingTable();
    PauseTicks();
    // The silver lies at the bottom and is never accepted, so after both runs it must be the only
    // item left and still hang on the stack base.
    ItemComponent& silver = Carry(ItemType::Silver);
    for (int i = 0; i < 6; ++i) {
        Carry(ItemType::Gold);
    }
    // Out and in again at once: the second run starts while the first one waits, and each
    // shortens the stack under the other.
    StandAt("RingTable/triggerConveyorPoint");
    Steps(1);
    StandAside();
    Steps(1);
    StandAt("RingTable/triggerConveyorPoint");
    RunFor(1.5);
    ASSERT_EQ(Game().itemList.Count(), 1);
    EXPECT_EQ(Game().itemList.At(0), &silver);
    EXPECT_EQ(silver.GetNode().Parent(), &StackBase());
    std::vector<ItemComponent*> golds = OnConveyor();
    // Sorting by address brings equal pointers together, so adjacent_find reports an item handed
    // over twice. The count of 6 then shows that none was lost.
    std::sort(golds.begin(), golds.end());
    EXPECT_EQ(std::adjacent_find(golds.begin(), golds.end()), golds.end());
    EXPECT_EQ(golds.size(), 6u);
    // The queue is one chain, each gold on the one queued before it.
    const TableItemData& gold = Slot(ItemType::Gold);
    for (std::size_t k = 1; k < gold.ConveyorItem.size(); ++k) {
        EXPECT_EQ(gold.ConveyorItem[k]->GetNode().Parent(), gold.ConveyorItem[k - 1]->StackPoint());
    }
}

}  // namespace
}  // namespace production_test
