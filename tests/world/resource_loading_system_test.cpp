/*
 * Drives the money balance through resource change signals and checks the results: the counter
 * label, the saved record, the balance in the engine's report and the punch tween on the counter.
 * A test that needs a starting balance stores a record before Launch, since the launch is what
 * reads it. After that the tests change the balance by signal or through the system's button
 * action. The checks right after a change run no frame first, so label and record must be up to
 * date when the dispatch returns.
 */
#include <gtest/gtest.h>

#include "framework/bootstrap/bootstrap.h"
#include "game/world/resource_change_signal.h"
#include "game/world/resource_loading_system.h"
#include "host/tween/tween_engine.h"
#include "host/ui/ui_label.h"
#include "support/workshop_fixture.h"

namespace world_test {
namespace {

constexpr const char* kCounter = "ResourceScreen/Content/Money/Amount";

class ResourceLoadingTest : public testing_support::WorkshopTest {
protected:
    void Change(int amount) {
        engine->Signals().Get<ResourceChangeSignal>().Dispatch(ResourceType::Money, amount);
    }
    host::UiLabel& Counter() { return At<host::UiLabel>(kCounter); }
    // Counts the tweens on the counter's node, so 0 means no punch is under way.
    int Punches() { return engine->Tweens().CountOf(Counter().GetNode()); }
    // Finds the report section named "balance" and runs it for the current value. Without such a
    // section the result is a null Json, which equals no number, so the comparison fails.
    host::Json Reported() {
        for (const auto& [name, section] : engine->ReportSections()) {
            if (name == "balance") {
                return section();
            }
        }
        return nullptr;
    }
};

TEST_F(ResourceLoadingTest, AFirstChangeCreatesTheEntrySavesAndPunches) {
    Launch();
    EXPECT_EQ(Counter().text, "0");
    Change(5);
    EXPECT_EQ(Counter().text, "5");
    EXPECT_EQ(Punches(), 1);
    EXPECT_NE(StoredRecord().find("\"resources\":[{\"Type\":0,\"Amount\":5}]"), std::string::npos);
    EXPECT_EQ(Reported(), host::Json(5));
    Frames(6);
    EXPECT_NE(Counter().GetNode().LocalScale(), glm::vec3(1));  // swinging
}

TEST_F(ResourceLoadingTest, ChangesAddUpWithoutABoundAndEverySaveCounts) {
    Launch();
    Change(5);
    Change(-12);
    // 5 - 12 = -7: the balance may go below zero and is saved that way.
    EXPECT_EQ(Counter().text, "-7");
    EXPECT_NE(StoredRecord().find("\"Amount\":-7"), std::string::npos);
    // Writing the entry directly sends no signal, so the 3 can reach the store only through the
    // save that Change(0) makes.
    Player().resources[0].Amount = 3;  // a change of zero still rewrites the record
    Change(0);
    EXPECT_NE(StoredRecord().find("\"Amount\":3"), std::string::npos);
    // Three changes of one type still share a single entry.
    ASSERT_EQ(Player().resources.size(), 1u);
}

// A second change mid-swing restarts the punch from the rest scale: the counter ends at its
// rest size, not at wherever the first swing had it.
TEST_F(ResourceLoadingTest, TwoChangesInARowRestartThePunch) {
    Launch();
    Change(5);
    Frames(6);
    ASSERT_NE(Counter().GetNode().LocalScale(), glm::vec3(1));
    Change(5);
    // No frame has run since the second change, so the restart itself must put the scale back.
    EXPECT_EQ(Counter().GetNode().LocalScale(), glm::vec3(1));
    EXPECT_EQ(Punches(), 1);
    Frames(70);
    EXPECT_EQ(Counter().GetNode().LocalScale(), glm::vec3(1));
    EXPECT_EQ(Punches(), 0);
    EXPECT_EQ(Counter().text, "10");
}

TEST_F(ResourceLoadingTest, TheLoadedBalanceShowsAtStartWithoutAPunch) {
    Store("{\"resources\":[{\"Type\":0,\"Amount\":120}]}");
    Launch();
    EXPECT_EQ(Counter().text, "120");
    EXPECT_EQ(Punches(), 0);
    EXPECT_EQ(Reported(), host::Json(120));
    ASSERT_FALSE(Game().resourceData.empty());
    EXPECT_EQ(Game().resourceData[0].Type, ResourceType::Money);
    EXPECT_TRUE(static_cast<bool>(Game().resourceData[0].Prefab));
}

// 2147483000 + 1000 would pass the largest int by 353, so it stops at 2147483647. The three
// subtractions then give 0, -2147483647 and, instead of -4294967294, the smallest int.
TEST_F(ResourceLoadingTest, TheBalanceStopsAtTheEndsOfItsRange) {
    Store("{\"resources\":[{\"Type\":0,\"Amount\":2147483000}]}");
    Launch();
    Change(1000);
    EXPECT_EQ(Counter().text, "2147483647");
    Change(-2147483647);
    Change(-2147483647);
    Change(-2147483647);
    EXPECT_EQ(Counter().text, "-2147483648");
}

TEST_F(ResourceLoadingTest, TheButtonActionAppliesTheConfiguredChange) {
    Launch();
    auto* system = Ravlo::Bootstrap::Of(*engine).GetSystem<ResourceLoadingSystem>();
    system->resourceAmount = 25;
    system->ButtonAction();
    EXPECT_EQ(Counter().text, "25");
}

}  // namespace
}  // namespace world_test
