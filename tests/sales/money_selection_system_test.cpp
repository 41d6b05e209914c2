/*
 * Checks the timing of collecting money from a desk. Pay lays items through the real payment
 * routine but without a customer, and the tests then watch two values separately: the desk's
 * count, which falls when an item is taken, and the balance, which rises by 5 when that item
 * lands.
 */
#include "game/sales/money_selection_system.h"

#include <gtest/gtest.h>

#include "game/sales/cashbox_work_system.h"
#include "host/routines/routine_scheduler.h"
#include "support/workshop_fixture.h"

namespace sales_test {
namespace {

class MoneySelectionSystemTest : public testing_support::WorkshopTest {
protected:
    void SetUp() override {
        WorkshopTest::SetUp();
        Launch();
        StandAside();
        desk = &At<CashboxComponent>("Hall1/CashDesk1");
        desk->SetStatus(true);
    }

    // What a customer's payment does, without the customer.
    void Pay(int number) {
        CashboxWorkSystem& work = System<CashboxWorkSystem>();
        // This only starts the routine. The money is laid as game time passes, so callers have to
        // run frames before they count it.
        engine->Routines().Start(work, work.Payment(desk, desk->GetNode(), number, nullptr));
    }

    CashboxComponent* desk = nullptr;
};

TEST_F(MoneySelectionSystemTest, APileGoesFastAtFirstAndAThirdOfTheCooldownApartAtTheEnd) {
    Pay(6);
    RunFor(2);
    ASSERT_EQ(desk->GetMoneyCount(), 6);
    StandAt("CashDesk1/moneyPoint");
    const double entered = engine->Time().time;
    std::vector<double> takes;
    ASSERT_TRUE(RunUntil(
        [&] {
            // The difference is the number of items taken so far. A loop records each of them even
            // if several went between two checks.
            while (static_cast<int>(takes.size()) < 6 - desk->GetMoneyCount()) {
                takes.push_back(engine->Time().fixedTime);  // taken in that physics step
            }
            return desk->GetMoneyCount() == 0;
        },
        3));
    EXPECT_LE(takes[0] - entered, 0.05) << "the first goes at once";
    // Five items are left after the first take, so the gaps are 1/5, 1/4 and 1/3; the last two
    // would be 1/2 and 1 but are capped at 1/3.
    const double gaps[] = {1 / 5.0, 1 / 4.0, 1 / 3.0, 1 / 3.0, 1 / 3.0};
    for (std::size_t i = 1; i < takes.size(); ++i) {
        // Takes happen on physics steps, so each gap ends on the first step at or after it.
        EXPECT_GE(takes[i] - takes[i - 1], gaps[i - 1] - 1e-6) << "item " << i + 1;
        EXPECT_LE(takes[i] - takes[i - 1], gaps[i - 1] + 0.02 + 1e-6) << "item " << i + 1;
    }
    ASSERT_TRUE(RunUntil([&] { return Balance() == 30; }, 1));
}

TEST_F(MoneySelectionSystemTest, TheBalanceRisesWhenAnItemLandsNotWhenItLeaves) {
    Pay(1);
    RunFor(2);
    StandAt("CashDesk1/moneyPoint");
    ASSERT_TRUE(RunUntil([&] { return desk->GetMoneyCount() == 0; }, 1));
    const double taken = engine->Time().time;
    // The desk is already empty here, yet the item is still in flight and must not be credited.
    EXPECT_EQ(Balance(), 0);
    ASSERT_TRUE(RunUntil([&] { return Balance() == 5; }, 1));
    EXPECT_NEAR(engine->Time().time - taken, 2 * MoneySelectionSystem::takeTime, 0.04);
}

TEST_F(MoneySelectionSystemTest, MoneyPaidWhileThePlayerWaitsIsTakenAsSoonAsItIsLaid) {
    StandAt("CashDesk1/moneyPoint");
    RunFor(2);  // standing at an empty pile: the cooldown runs out meanwhile
    Pay(3);
    int mostOnDesk = 0;
    ASSERT_TRUE(RunUntil(
        [&] {
            // Keeps the highest count seen while waiting; a pile building up, even briefly between
            // takes, would raise it above 1.
            mostOnDesk = std::max(mostOnDesk, desk->GetMoneyCount());
            return Balance() == 15;
        },
        3));
    EXPECT_EQ(mostOnDesk, 1) << "each item was taken before the next was laid";
    RunFor(1);
    EXPECT_EQ(Balance(), 15) << "every item still in its landing flight was credited once";
}

}  // namespace
}  // namespace sales_test
