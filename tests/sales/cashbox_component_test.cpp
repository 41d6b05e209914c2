/*
 * Checks that a cash desk swaps its working body and unlock zone with its status, and that the
 * registry of desks follows which of them are active. The desk in the second hall starts inactive,
 * which gives the registry test both states.
 */
#include "game/sales/cashbox_component.h"

#include <gtest/gtest.h>

#include "support/workshop_fixture.h"

namespace sales_test {
namespace {

using CashboxComponentTest = testing_support::WorkshopTest;

TEST_F(CashboxComponentTest, StatusSwapsTheWorkingDeskForItsUnlockZone) {
    Launch();
    CashboxComponent& desk = At<CashboxComponent>("Hall1/CashDesk1");
    EXPECT_FALSE(desk.GetStatus()) << "closed as the scene says";
    EXPECT_FALSE(Find("Hall1/CashDesk1/visualZone")->ActiveSelf());
    EXPECT_TRUE(Find("Hall1/CashDesk1/unlockZone")->ActiveSelf());
    desk.SetStatus(true);
    EXPECT_TRUE(desk.GetStatus());
    // Checked without running a frame, so SetStatus itself must switch the nodes.
    EXPECT_TRUE(Find("Hall1/CashDesk1/visualZone")->ActiveSelf());
    EXPECT_FALSE(Find("Hall1/CashDesk1/unlockZone")->ActiveSelf());
    EXPECT_EQ(desk.UnlockPoint(), Find("Hall1/CashDesk1/unlockZone"));
    EXPECT_EQ(desk.GetMoneyPointCount(), 4);
    EXPECT_EQ(desk.GetSpawnCount(), 3);
}

TEST_F(CashboxComponentTest, OnlyActiveDesksAreRegistered) {
    Launch();
    CashboxComponent* hidden = &At<CashboxComponent>("Hall2/locationOpen/CashDesk2");
    // Comparing the whole snapshot also rules out extra desks, which Contains would not.
    EXPECT_EQ(CashboxComponent::Hashset(*engine).Snapshot(),
              std::vector<CashboxComponent*>{&At<CashboxComponent>("Hall1/CashDesk1")});
    Find("Hall2/locationOpen")->SetActive(true);
    Frames(1);
    EXPECT_TRUE(CashboxComponent::Hashset(*engine).Contains(hidden));
    EXPECT_FALSE(Find("Hall2/locationOpen/CashDesk2/visualZone")->ActiveSelf())
        << "its first frame applies the scene's status";
    Find("Hall2/locationOpen")->SetActive(false);
    // Activation was given a frame before its check; deactivation must unregister the desk at
    // once.
    EXPECT_FALSE(CashboxComponent::Hashset(*engine).Contains(hidden));
}

}  // namespace
}  // namespace sales_test
