/*
 * Launches the game and checks what a start leaves in the save, in the analytics log and in the
 * navigation mesh, and that NavigationUpdateSignal builds the mesh again. The launch test depends
 * on its order, because the first Launch writes the record that the later ones start from.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "game/world/navigation_update_signal.h"
#include "host/navigation_scene/navigation_module.h"
#include "host/store/analytics.h"
#include "support/workshop_fixture.h"

namespace world_test {
namespace {

class NavigationUpdateTest : public testing_support::WorkshopTest {
protected:
    // Counts events whose kind and name both match. The default name matches events with an empty
    // name, not events of any name.
    long Count(const std::string& kind, const std::string& name = "") const {
        const auto& events = engine->GetAnalytics().Events();
        return std::count_if(events.begin(), events.end(), [&](const host::AnalyticsEvent& e) {
            return e.kind == kind && e.name == name;
        });
    }
};

// A first start leaves exactly the fresh record behind (upgrade levels filled in, the launch
// marked) and reports both events; later starts report only that play started.
TEST_F(NavigationUpdateTest, TheFirstLaunchIsMarkedOnceAndEveryStartIsReported) {
    Launch();
    // The whole text is compared, so a new field or a different key order in the save fails here
    // too.
    EXPECT_EQ(StoredRecord(),
              "{\"gameLaunch\":true,\"tutorial\":0,\"resources\":[],\"buildings\":[],"
              "\"assistants\":[],\"playerUpgrades\":[0,0,0],\"startPack\":0,"
              "\"openObjectNumber\":0}");
    EXPECT_EQ(Count("design", "first_game_launch"), 1);
    EXPECT_EQ(Count("gameplay_started"), 1);
    EXPECT_TRUE(engine->Navigation().IsBuilt());

    for (int launch = 0; launch < 2; ++launch) {
        Launch();
        // A count of 0 straight after a launch that reported the event shows that the log starts
        // afresh with each Launch, so the 1 below is per start and not a running total.
        EXPECT_EQ(Count("design", "first_game_launch"), 0);
        EXPECT_EQ(Count("gameplay_started"), 1);
        EXPECT_TRUE(Player().gameLaunch);
    }
}

TEST_F(NavigationUpdateTest, ASignalRebuildsTheMesh) {
    Launch();
    EXPECT_TRUE(engine->Navigation().IsBuilt());
    // The mesh is already built at this point, so IsBuilt alone cannot show a rebuild; the
    // recorded build time changing is what does.
    const double before = engine->Navigation().LastBuildMilliseconds();
    engine->Signals().Get<NavigationUpdateSignal>().Dispatch(true);
    EXPECT_TRUE(engine->Navigation().IsBuilt());
    EXPECT_NE(engine->Navigation().LastBuildMilliseconds(), before);
}

}  // namespace
}  // namespace world_test
