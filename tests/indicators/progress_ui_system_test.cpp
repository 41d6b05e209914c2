/*
 * Runs the progress indicators frame by frame and checks their life: a request shows a full image,
 * the fill drains as time passes, and the entry and its node go when the time is up, when a
 * stopping request comes, or when the target is destroyed. The tests look an indicator up by its
 * target, so the order of the system's list doesn't matter. Their frame counts rest on a step of
 * one sixtieth of a second, and the game has to be started before a request is made.
 */
#include "game/indicators/progress_ui_system.h"

#include <gmock/gmock.h>

#include <cmath>

#include "game/world/indicator_follow.h"
#include "host/scene/node.h"
#include "host/ui/ui_image.h"
#include "indicators/indicator_fixture.h"

namespace indicators_test {
namespace {

class ProgressUISystemTest : public IndicatorTest {
protected:
    // Scans the whole list instead of returning at the first match, so that a second indicator on
    // the same target fails the test. Null means the target has none, which is how removal is
    // observed.
    std::shared_ptr<ProgressUIData> Of(const host::Node& target) const {
        std::shared_ptr<ProgressUIData> found;
        int count = 0;
        for (const auto& progress : Progress().ProgressList()) {
            if (progress->Target.Get() == &target) {
                found = progress;
                ++count;
            }
        }
        EXPECT_LE(count, 1) << "one indicator per target";
        return found;
    }
    // Reads 1 for full and falls towards 0. Component is dereferenced unchecked, so assert first
    // that Of found something.
    static float FillOf(const ProgressUIData& progress) {
        return progress.Component->Progress()->fillAmount;
    }
    float NowF() const { return static_cast<float>(Now()); }
};

TEST_F(ProgressUISystemTest, EmptiesOverItsDurationAndGoesAtItsEnd) {
    Start();
    host::Node& target = AddTarget("ProductionPoint", {0, 2.75f, 0});
    RequestProgress(target, NowF(), 2);
    ASSERT_NE(Of(target), nullptr);
    // Taken while the indicator still runs, because Of returns null afterwards and the node could
    // no longer be looked up.
    const host::NodeRef node = Of(target)->Transform;
    EXPECT_FLOAT_EQ(FillOf(*Of(target)), 1.0f) << "shown full";

    Frames(60);  // one second
    ASSERT_NE(Of(target), nullptr);
    EXPECT_NEAR(FillOf(*Of(target)), 0.5f, 1e-3f);

    // 60 + 59 frames make 119/60 = 1.98 s, just short of the end. Two more make 121, a frame past
    // it, so rounding in the summed time can't decide the result.
    Frames(59);
    ASSERT_NE(Of(target), nullptr) << "a frame short of two seconds it still runs";
    Frames(2);
    EXPECT_EQ(Of(target), nullptr);
    EXPECT_FALSE(node) << "its node is destroyed";
}

TEST_F(ProgressUISystemTest, ANewRequestRestartsTheRunningIndicatorFull) {
    Start();
    host::Node& target = AddTarget("ProgressPoint", {0, 2.75f, 0});
    RequestProgress(target, NowF(), 1);
    Frames(45);
    ASSERT_NE(Of(target), nullptr);
    // 45 frames are 0.75 s of a 1 s run, which leaves a quarter.
    EXPECT_NEAR(FillOf(*Of(target)), 0.25f, 1e-3f);
    const host::NodeRef first = Of(target)->Transform;

    RequestProgress(target, NowF(), 3);  // the basket re-armed after a throw
    Frames(1);
    ASSERT_NE(Of(target), nullptr);
    EXPECT_EQ(Of(target)->Transform, first) << "the same indicator restarts";
    // The clock has already run 45 frames when this request is made, so an end of exactly 3 is the
    // length of the new run and not a point on the clock.
    EXPECT_EQ(Of(target)->endTime, 3.0f);
    // One frame of a 3 s run drains 1/180, about 0.0056. The tolerance is smaller than that, so a
    // fill stuck at 1 would fail.
    EXPECT_NEAR(FillOf(*Of(target)), 1.0f - 1.0f / 180.0f, 1e-3f);
    Frames(60);
    EXPECT_NE(Of(target), nullptr) << "it runs on past the first duration";
    EXPECT_EQ(Progress().ProgressList().size(), 1u);
}

// Requests that remove a running indicator, and that create nothing when none runs.
struct StopCase {
    const char* name;
    float start;
    float duration;
};
// GoogleTest finds this overload by argument type and prints the case's name instead of the
// struct's raw bytes.
void PrintTo(const StopCase& c, std::ostream* os) {
    *os << c.name;
}

class ProgressStops : public ProgressUISystemTest,
                      public ::testing::WithParamInterface<StopCase> {};

TEST_P(ProgressStops, RemoveARunningIndicatorAtOnceAndCreateNone) {
    Start();
    host::Node& running = AddTarget("Running", {0, 2.75f, 0});
    host::Node& idle = AddTarget("Idle", {1, 2.75f, 0});
    RequestProgress(running, NowF(), 5);
    Frames(1);
    const host::NodeRef node = Of(running)->Transform;

    RequestProgress(running, GetParam().start, GetParam().duration);
    RequestProgress(idle, GetParam().start, GetParam().duration);
    // Checked before a frame runs: the request itself must drop the entry, while the node has
    // until the next frame to go.
    EXPECT_EQ(Of(running), nullptr);
    EXPECT_EQ(Of(idle), nullptr);
    Frames(1);
    EXPECT_FALSE(node);
}

INSTANTIATE_TEST_SUITE_P(Requests, ProgressStops,
                         ::testing::Values(StopCase{"Stop", 0, 0},
                                           // These could never run out, so they stop too.
                                           StopCase{"NegativeDuration", 0, -2},
                                           StopCase{"NaNDuration", 0, std::nanf("")},
                                           StopCase{"InfiniteDuration", 0, INFINITY},
                                           StopCase{"NaNStart", std::nanf(""), 2}),
                         [](const ::testing::TestParamInfo<StopCase>& info) {
                             // Becomes part of the test's name, so each case needs a unique name
                             // of letters and digits.
                             return info.param.name;
                         });

TEST_F(ProgressUISystemTest, FollowsItsTargetOnScreen) {
    Start();
    host::Node& target = AddTarget("ProgressPoint", {0, 2.75f, 0});
    RequestProgress(target, NowF(), 10);
    host::Node& node = *Of(target)->Transform.Get();
    EXPECT_EQ(ScreenPointOf(node), IndicatorFollow::parkingPoint);
    Frames(1);
    EXPECT_LT(glm::distance(ScreenPointOf(node), Projected(target, Progress().adjustPosition)),
              1e-3f)
        << "the first frame puts it on its target";

    target.SetPosition({2, 2.75f, 4});
    // Position and goal are both read before the frame, since the step is a share of the gap as it
    // was then. A speedPosition of 6 would close a tenth of it.
    const glm::vec2 before = ScreenPointOf(node);
    const glm::vec2 goal = Projected(target, Progress().adjustPosition);
    Frames(1);
    const glm::vec2 expected = before + (goal - before) * (Progress().speedPosition / 60.0f);
    EXPECT_LT(glm::distance(ScreenPointOf(node), expected), 1e-2f);
    Frames(60);
    EXPECT_LT(glm::distance(ScreenPointOf(node), goal), 0.01f);
    EXPECT_TRUE(node.ActiveSelf()) << "no distance rule: far from the player it still shows";
}

TEST_F(ProgressUISystemTest, DestroyingTheTargetRemovesItsIndicatorWithinAFrame) {
    Start();
    host::Node& target = AddTarget("Assistant", {3, 0, 3});
    // The indicator hangs on the child while the parent is what gets destroyed, so removal has to
    // work through the hierarchy.
    host::Node& child = engine->GetScene().CreateNode("progressPoint", &target);
    RequestProgress(child, NowF(), 4);
    Frames(1);
    const host::NodeRef node = Of(child)->Transform;
    engine->Destroy(target);  // the assistant goes, its point with it
    Frames(1);
    EXPECT_FALSE(node);
    EXPECT_TRUE(Progress().ProgressList().empty());
}

TEST_F(ProgressUISystemTest, InTheWorkshopRingsAppearOnTheProgressScreen) {
    StartWorkshop();
    ASSERT_FALSE(engine->Failure()) << *engine->Failure();
    host::Node& target = AddTarget("Point", Player().Position() + glm::vec3(0, 2.75f, 0));
    RequestProgress(target, NowF(), 2);
    Frames(1);
    ASSERT_NE(Of(target), nullptr);
    host::Node& node = *Of(target)->Transform.Get();
    EXPECT_EQ(node.Parent(), Find("ProgressScreen/Content"));
    EXPECT_TRUE(node.ActiveInHierarchy());
    EXPECT_LT(FillOf(*Of(target)), 1.0f);
}

TEST_F(ProgressUISystemTest, AMissingTemplateStopsTheStartNamingTheField) {
    Json part = Json::array(
        {{{"name", "ProgressUISystem"}, {"components", {{{"class", "ProgressUISystem"}}}}}});
    // The component above gives its class and no fields, so progressPrefab is unset. The start
    // reports this through Failure.
    Start(part);
    ASSERT_TRUE(engine->Failure().has_value());
    EXPECT_THAT(*engine->Failure(), ::testing::HasSubstr("progressPrefab"));
}

}  // namespace
}  // namespace indicators_test
