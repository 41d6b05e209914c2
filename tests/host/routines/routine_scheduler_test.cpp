/*
 * Runs coroutines and delayed calls on a real engine, stepping it frame by frame, and checks when
 * they resume and what ends them. The component writes each step with its frame number into its
 * own list, which the tests compare with the timing they expect. A separate test drives a signal
 * hub without an engine.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "host/routines/routine.h"
#include "host/routines/routine_scheduler.h"
#include "support/test_engine.h"

namespace {

class Owner : public host::Component {
public:
    std::vector<std::string> steps;
    host::Routine Sequence(host::Engine& engine) {
        steps.push_back("begin@" + std::to_string(engine.FrameCount()));
        co_await host::Wait(0.25f);
        steps.push_back("waited@" + std::to_string(engine.FrameCount()));
        co_await host::NextFrame();
        steps.push_back("next@" + std::to_string(engine.FrameCount()));
    }
    // It has no end of its own, so a pending count of zero can only come from the scheduler
    // dropping it.
    host::Routine Forever() {
        while (true) {
            steps.push_back("tick");
            co_await host::NextFrame();
        }
    }
};

class RoutineTest : public ::testing::Test {
protected:
    void SetUp() override {
        engine = testing_support::MakeEngine("routines");
        node = &engine->GetScene().CreateNode("owner");
        owner = node->AddComponent<Owner>();
    }
    void Frames(int count) {
        for (int i = 0; i < count; ++i) {
            engine->Frame();
        }
    }
    // The engine owns the scene, so the two pointers below are borrowed and must not be read once
    // the node has been destroyed.
    std::unique_ptr<host::Engine> engine;
    host::Node* node = nullptr;
    Owner* owner = nullptr;
};

TEST_F(RoutineTest, RunsToTheFirstWaitAtOnceThenResumesOnGameTime) {
    engine->Routines().Start(*owner, owner->Sequence(*engine));
    EXPECT_EQ(owner->steps, (std::vector<std::string>{"begin@0"}));
    Frames(20);
    ASSERT_EQ(owner->steps.size(), 3u);
    // 0.25 s at 60 frames a second: due in frame 15; the yield takes one more frame.
    EXPECT_EQ(owner->steps[1], "waited@15");
    EXPECT_EQ(owner->steps[2], "next@16");
    EXPECT_EQ(engine->Routines().PendingCount(), 0u);
}

TEST_F(RoutineTest, EndsSilentlyWhenItsOwnerIsDeactivatedOrDestroyed) {
    engine->Routines().Start(*owner, owner->Forever());
    Frames(3);
    const auto ticks = owner->steps.size();
    node->SetActive(false);
    Frames(3);
    EXPECT_EQ(owner->steps.size(), ticks);

    host::Node& other = engine->GetScene().CreateNode("other");
    auto* second = other.AddComponent<Owner>();
    engine->Routines().Start(*second, second->Forever());
    engine->Destroy(other);
    Frames(3);
    // Zero covers both routines: the one whose node was deactivated and the one whose node was
    // destroyed.
    EXPECT_EQ(engine->Routines().PendingCount(), 0u);
}

TEST_F(RoutineTest, DelayedCallsAreDroppedWithTheirOwner) {
    int calls = 0;
    engine->Routines().After(
        0.1f, [&] { ++calls; }, owner);
    // Without an owner the call outlives the node. Ten frames at 60 a second pass the 0.1 s delay,
    // so exactly one of the two calls counts.
    engine->Routines().After(0.1f, [&] { ++calls; });
    engine->Destroy(*node);
    Frames(10);
    EXPECT_EQ(calls, 1);
}

TEST(SignalHubTest, ListenersRunByOrderThenSubscriptionAndClearDropsThem) {
    struct Ping : host::Signal<int> {};
    host::SignalHub hub;
    std::vector<std::string> calls;
    hub.Get<Ping>().AddListener([&](int v) { calls.push_back("late" + std::to_string(v)); }, 5);
    const auto first =
        hub.Get<Ping>().AddListener([&](int v) { calls.push_back("a" + std::to_string(v)); });
    // Having run first, "a" is heard in dispatch 1 and missing from dispatch 2.
    hub.Get<Ping>().AddListener([&](int v) {
        calls.push_back("b" + std::to_string(v));
        hub.Get<Ping>().RemoveListener(first);  // leaving during a dispatch is safe
    });
    hub.Get<Ping>().Dispatch(1);
    hub.Get<Ping>().Dispatch(2);
    EXPECT_EQ(calls, (std::vector<std::string>{"a1", "b1", "late1", "b2", "late2"}));
    hub.Clear();
    calls.clear();
    hub.Get<Ping>().Dispatch(3);
    EXPECT_TRUE(calls.empty());
}

}  // namespace
