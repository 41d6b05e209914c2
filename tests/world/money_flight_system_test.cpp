#include "game/world/money_flight_system.h"

#include <gtest/gtest.h>

#include <string>

#include "game/world/resource_change_signal.h"
#include "host/ui/ui_label.h"
#include "support/workshop_fixture.h"

namespace world_test {
namespace {

using MoneyFlightSystemTest = testing_support::WorkshopTest;

// Collected money flies to the counter as coins, one per quick run of landings, and the
// counter counts up to the balance as they arrive; the balance and the save are at their new
// value from the first landing. Money paid out shows at once, and the coins' nodes are gone.
TEST_F(MoneyFlightSystemTest, CoinsCarryCollectedMoneyToTheCounterWhichCountsUpToTheBalance) {
    Store(R"({"gameLaunch":true,"tutorial":7,"resources":[{"Type":0,"Amount":40}]})");
    Launch();
    const auto& flights = System<MoneyFlightSystem>();
    const auto& counter = At<host::UiLabel>("ResourceScreen/Content/Money/Amount");
    EXPECT_EQ(counter.text, "40");
    for (int i = 0; i < 10; ++i) {
        engine->Signals().Get<ResourceChangeSignal>().Dispatch(ResourceType::Money, 5);
    }
    EXPECT_EQ(Balance(), 90);
    EXPECT_NE(StoredRecord().find(R"("Amount":90)"), std::string::npos);
    ASSERT_EQ(flights.Coins().size(), 1u);
    EXPECT_EQ(flights.Coins().front().value, 50);
    const host::Node* coin = flights.Coins().front().node.Get();
    ASSERT_NE(coin, nullptr);

    Frames(3);
    EXPECT_EQ(counter.text, "40") << "the money is still on its way";
    std::vector<int> shown;
    RunUntil(
        [&] {
            shown.push_back(std::stoi(counter.text));
            return counter.text == "90";
        },
        3);
    EXPECT_EQ(counter.text, "90");
    EXPECT_TRUE(flights.Coins().empty());
    EXPECT_TRUE(std::is_sorted(shown.begin(), shown.end()));
    EXPECT_GT(std::count_if(shown.begin(), shown.end(), [](int n) { return n > 40 && n < 90; }), 2)
        << "counted up, not jumped";

    engine->Signals().Get<ResourceChangeSignal>().Dispatch(ResourceType::Money, -30);
    Frames(1);
    EXPECT_TRUE(flights.Coins().empty());
    RunFor(0.5);
    EXPECT_EQ(counter.text, "60");
    EXPECT_EQ(engine->GetScene().FindByPath("FlyingCoin"), nullptr);
}

}  // namespace
}  // namespace world_test
