/*
 * Checks that the debug screen works only when the debug setting is on, by clicking its buttons
 * and reading the money label, the player's resources and the stored record.
 */
#include <gtest/gtest.h>

#include "host/ui/ui_button.h"
#include "host/ui/ui_label.h"
#include "support/workshop_fixture.h"

namespace world_test {
namespace {

constexpr const char* kOpen = "DebugScreen/Content/DebugOpen";
constexpr const char* kDebugPanel = "DebugScreen/Content/DebugPanel";
constexpr const char* kClose = "DebugScreen/Content/DebugPanel/Close";
constexpr const char* kMoney = "DebugScreen/Content/DebugPanel/AddMoney";

class DebugSystemTest : public testing_support::WorkshopTest {
protected:
    void Click(const char* path) { At<host::UiButton>(path).Click(); }
    std::string Balance() { return At<host::UiLabel>("ResourceScreen/Content/Money/Amount").text; }
};

TEST_F(DebugSystemTest, WithDebugOffTheControlsAreHiddenAndDead) {
    Launch(2);
    EXPECT_FALSE(Find(kOpen)->ActiveSelf());
    // Even forced into view, the buttons have no handlers.
    Find(kOpen)->SetActive(true);
    Click(kOpen);
    EXPECT_FALSE(Find(kDebugPanel)->ActiveSelf());
    // The panel is forced open too, so that a working Close handler would be noticed by the panel
    // going away.
    Find(kDebugPanel)->SetActive(true);
    Click(kMoney);
    Click(kClose);
    EXPECT_TRUE(Find(kDebugPanel)->ActiveSelf());
    EXPECT_EQ(Balance(), "0");
    // No entry at all may be made, not even one with an amount of zero.
    EXPECT_TRUE(Player().resources.empty());
}

TEST_F(DebugSystemTest, WithDebugOnThePanelOpensAddsMoneyAndCloses) {
    // Set before Launch, since the controls are already shown or hidden when it returns.
    debug = true;
    Launch(2);
    EXPECT_TRUE(Find(kOpen)->ActiveInHierarchy());
    EXPECT_FALSE(Find(kDebugPanel)->ActiveSelf());
    Click(kOpen);
    EXPECT_TRUE(Find(kDebugPanel)->ActiveInHierarchy());
    Click(kMoney);
    EXPECT_EQ(Balance(), "1000");
    // The match is on raw text, so the order of the keys counts. The record is read right after
    // the click: the money must be saved by then, not just shown.
    EXPECT_NE(StoredRecord().find("\"resources\":[{\"Type\":0,\"Amount\":1000}]"),
              std::string::npos);
    Click(kMoney);
    EXPECT_EQ(Balance(), "2000");
    EXPECT_NE(StoredRecord().find("\"Amount\":2000"), std::string::npos);
    Click(kClose);
    EXPECT_FALSE(Find(kDebugPanel)->ActiveSelf());
}

}  // namespace
}  // namespace world_test
