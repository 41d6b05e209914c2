/*
 * Follows a sale at a cash desk: the player stands at the selling spot, the front customer
 * receives a wanted piece from the player's stack, money lands on the desk and the customer moves
 * to the exit list. SetUp brings the tests to a common start, with the desk open and a customer
 * queued. A test then fills the stack with Carry before it calls Sell, which waits for the
 * handover only. Payment and departure come later and need their own waits.
 */
#include "game/sales/cashbox_work_system.h"

#include <gtest/gtest.h>

#include "game/sales/money_selection_system.h"
#include "game/sales/people_queue_system.h"
#include "host/scene/scene.h"
#include "host/ui/ui_label.h"
#include "support/workshop_fixture.h"

namespace sales_test {
namespace {

// Desk 1 open for rings, with a served-able customer at the front; the player away from it.
class CashboxWorkSystemTest : public testing_support::WorkshopTest {
protected:
    void SetUp() override {
        WorkshopTest::SetUp();
        Launch();
        StandAside();
        desk = &At<CashboxComponent>("Hall1/CashDesk1");
        OpenDesk(*desk, {ItemType::RingJewelry});
        // The list is tested for being empty before Front() is called, as front() of an empty list
        // is undefined. A fatal failure here also keeps the test body from running.
        ASSERT_TRUE(RunUntil(
            [&] {
                return !desk->PeopleList().empty() && Front().PeopleStage == CustomerStage::Queued;
            },
            20));
    }

    // Needs a customer in the list. The front changes when a served customer leaves, so call it
    // again after a departure and don't keep the reference.
    PeopleData& Front() const { return *desk->PeopleList().front(); }

    // Stands at the selling spot until the front customer has received a piece.
    bool Sell() {
        StandAt("CashDesk1/triggerPoint");
        // Holding the shared pointer ties the wait to this customer even if the list moves on
        // meanwhile. The result is false if nothing was handed over within 3 seconds, and the
        // player is left standing at the spot.
        const std::shared_ptr<PeopleData> served = desk->PeopleList().front();
        return RunUntil([&] { return !served->Items.Empty(); }, 3);
    }

    bool LabelShows(const std::string& text) const {
        for (const host::UiLabel* label : engine->GetScene().FindComponents<host::UiLabel>()) {
            if (label->text == text) {
                return true;
            }
        }
        return false;
    }

    CashboxComponent* desk = nullptr;
};

TEST_F(CashboxWorkSystemTest, ASaleLaysThePriceInMoneyAndCollectingItPaysAndSaves) {
    ItemComponent& ring = Carry(ItemType::RingJewelry);
    const std::shared_ptr<PeopleData> buyer = desk->PeopleList().front();
    ASSERT_TRUE(Sell());
    EXPECT_TRUE(Game().itemList.Empty());
    EXPECT_EQ(buyer->Items.At(0), &ring);
    Frames(2);
    EXPECT_TRUE(LabelShows("+$20")) << "4 items of 5";
    StandAside();  // leaving the volume stops nothing already started

    ASSERT_TRUE(RunUntil([&] { return desk->GetPeopleExitCount() == 1; }, 3));
    EXPECT_EQ(desk->GetMoneyCount(), 4);
    EXPECT_EQ(desk->PeopleExitList().front(), buyer);
    // The piece is the same object the player carried, now attached to the buyer's own stack.
    EXPECT_EQ(ring.GetNode().Parent(), buyer->Component->StackPoint());
    RunFor(1);
    EXPECT_FALSE(LabelShows("+$20")) << "the label lives 2 seconds";

    StandAt("CashDesk1/moneyPoint");
    ASSERT_TRUE(RunUntil([&] { return Balance() == 20; }, 5));
    EXPECT_EQ(desk->GetMoneyCount(), 0);
    // A further second shows that the balance stays at 20 and nothing is credited twice.
    RunFor(1);
    EXPECT_EQ(Balance(), 20);
    EXPECT_NE(StoredRecord().find(R"("resources":[{"Type":0,"Amount":20}])"), std::string::npos)
        << StoredRecord();
}

TEST_F(CashboxWorkSystemTest, TakesTheTopmostWantedPieceAndClosesTheGap) {
    // The stack is ring, earrings, ring from bottom to top. The first sale takes index 2, so
    // nothing has to close up; the second takes the earrings at index 1 and leaves the bottom ring
    // alone.
    ItemComponent& bottom = Carry(ItemType::RingJewelry);
    ItemComponent& middle = Carry(ItemType::EarringsJewelry);
    ItemComponent& top = Carry(ItemType::RingJewelry);
    ASSERT_TRUE(Sell());
    StandAside();
    ASSERT_EQ(Game().itemList.Count(), 2);
    EXPECT_EQ(desk->PeopleList().front()->Items.At(0), &top) << "the nearest the top goes";
    EXPECT_EQ(middle.GetNode().Parent(), bottom.StackPoint()) << "nothing above it moved";

    ASSERT_TRUE(RunUntil([&] { return desk->GetPeopleExitCount() == 1; }, 3));
    // The first buyer has left, so Front() is the next customer, whose wish is changed to the
    // earrings before the second sale.
    Front().ItemType = ItemType::EarringsJewelry;
    ASSERT_TRUE(RunUntil([&] { return Front().PeopleStage == CustomerStage::Queued; }, 10));
    ASSERT_TRUE(Sell());
    EXPECT_EQ(Front().Items.At(0), &middle);
    ASSERT_EQ(Game().itemList.Count(), 1);
    EXPECT_EQ(Game().itemList.At(0), &bottom);
}

TEST_F(CashboxWorkSystemTest, TheBottomPieceLeavesTheOneAboveOnThePlayersStackPoint) {
    Carry(ItemType::RingJewelry);
    ItemComponent& above = Carry(ItemType::EarringsJewelry);
    ASSERT_TRUE(Sell());
    ASSERT_EQ(Game().itemList.Count(), 1);
    EXPECT_EQ(above.GetNode().Parent(), Game().playerComponent->StackPoint());
    RunFor(0.5);
    // The new parent is set at once, but the piece travels: its local offset is expected to reach
    // zero within the half second.
    EXPECT_NEAR(glm::length(above.GetNode().LocalPosition()), 0, 1e-3f) << "slides down to it";
}

TEST_F(CashboxWorkSystemTest, NobodyIsServedWithoutAWantedPieceOrBeforeReachingASlot) {
    Carry(ItemType::EarringsJewelry);
    // Sell uses up its 3 seconds here and leaves the player at the selling spot. The rest of the
    // test relies on that, since it never moves the player again.
    EXPECT_FALSE(Sell()) << "nobody wants earrings";

    // With room for one person, the only customer to watch is the newcomer. The old ones are
    // removed from the scene as well as from the list, because clearing the list alone would not
    // destroy their nodes.
    System<PeopleQueueSystem>().queueCapacity = 1;
    for (const auto& person : desk->PeopleList()) {
        engine->Destroy(*person->Transform.Get());
    }
    desk->PeopleList().clear();
    Carry(ItemType::RingJewelry);
    ASSERT_TRUE(RunUntil([&] { return desk->GetPeopleCount() == 1; }, 1));
    const std::shared_ptr<PeopleData> newcomer = desk->PeopleList().front();
    // Stops on whichever comes first, a sale or the arrival, so that a sale made too early is
    // caught by the next check.
    ASSERT_TRUE(RunUntil(
        [&] { return !newcomer->Items.Empty() || newcomer->PeopleStage == CustomerStage::Queued; },
        20));
    EXPECT_TRUE(newcomer->Items.Empty()) << "served while still walking up";
    EXPECT_TRUE(RunUntil([&] { return !newcomer->Items.Empty(); }, 1.1)) << "served on arrival";
}

TEST_F(CashboxWorkSystemTest, APieceWithoutPriceLaysNoMoneyAndTheCustomerLeaves) {
    // A price of 0 lays no items, yet the customer must still reach the exit list.
    Carry(ItemType::RingJewelry).price = 0;
    ASSERT_TRUE(Sell());
    ASSERT_TRUE(RunUntil([&] { return desk->GetPeopleExitCount() == 1; }, 2));
    EXPECT_EQ(desk->GetMoneyCount(), 0);
}

TEST_F(CashboxWorkSystemTest, MoneyLandsOnTheDeskOfTheSaleWhereverThePlayerGoes) {
    CashboxComponent& other = At<CashboxComponent>("Hall2/locationOpen/CashDesk2");
    // The price counts money items, not dollars: 6 puts six items on the desk.
    Carry(ItemType::RingJewelry).price = 6;
    ASSERT_TRUE(Sell());
    Find("Hall2/locationOpen")->SetActive(true);
    // The second desk opens and the player moves there after the sale was made, so a payment that
    // looked up the player's current desk would land on the wrong one.
    OpenDesk(other, {ItemType::RingJewelry});
    StandAt("CashDesk2/triggerPoint");
    ASSERT_TRUE(RunUntil([&] { return desk->GetPeopleExitCount() == 1; }, 3));
    EXPECT_EQ(desk->GetMoneyCount(), 6);
    EXPECT_EQ(other.GetMoneyCount(), 0);
    // With 4 money points the 5th and 6th items rest on the 1st and 2nd.
    EXPECT_EQ(desk->MoneyList()[4]->GetNode().Parent(), desk->MoneyList()[0]->StackPoint());
    EXPECT_EQ(desk->MoneyList()[5]->GetNode().Parent(), desk->MoneyList()[1]->StackPoint());
}

}  // namespace
}  // namespace sales_test
