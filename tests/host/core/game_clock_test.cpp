#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "host/routines/routine.h"
#include "host/routines/routine_scheduler.h"
#include "support/test_engine.h"

namespace {

// How long each cooldown is in whole headless frames (1/60 s) and physics steps (1/50 s): due on
// the frame or step nearest its stamp, so 0.1 s and 0.2 s (no binary fractions) are not a frame
// late. No length here lies half-way between two frames or two steps.
struct Length {
    float seconds;
    int frames;
    int steps;
};
const std::vector<Length> kLengths = {
    {0.02f, 1, 1}, {0.1f, 6, 5}, {0.2f, 12, 10}, {0.3f, 18, 15}, {1.0f, 60, 50}, {1.5f, 90, 75},
};

struct Cooldown {
    Length length;
    double stamp = 0;
    std::int64_t started = 0;  // frame or step
    std::int64_t fired = -1;
};

// Starts every length when armed and notes the frame (or step) each falls due in, the way a
// system's `nextUpdate = now + cooldown` does; also waits each length in a routine.
class CooldownWatch : public host::Component {
public:
    bool armed = false;
    std::vector<Cooldown> inFrames, inSteps, inRoutines;

    void Update() override {
        const auto& time = GetEngine().Time();
        Check(inFrames, time.frameCount);
        if (armed) {
            Arm(inFrames, time.frameCount);
            for (const Length& length : kLengths) {
                inRoutines.push_back({length, 0, time.frameCount});
                GetEngine().Routines().Start(*this, Waiting(inRoutines.size() - 1));
            }
        }
    }
    void FixedUpdate() override {
        ++steps;
        Check(inSteps, steps);
        if (armed) {
            Arm(inSteps, steps);
        }
    }

private:
    void Arm(std::vector<Cooldown>& list, std::int64_t now) {
        for (const Length& length : kLengths) {
            list.push_back({length, GetEngine().Time().time + length.seconds, now});
        }
    }
    void Check(std::vector<Cooldown>& list, std::int64_t now) {
        for (Cooldown& cooldown : list) {
            if (cooldown.fired < 0 && GetEngine().Time().Due(cooldown.stamp)) {
                cooldown.fired = now;
            }
        }
    }
    host::Routine Waiting(std::size_t index) {
        co_await host::Wait(inRoutines[index].length.seconds);
        inRoutines[index].fired = GetEngine().FrameCount();
    }
    std::int64_t steps = 0;
};

class GameClockTest : public ::testing::TestWithParam<int> {};

// Cooldowns started in six frames in a row (every phase of frames against steps), at the start
// and hours into the game, fall due exactly on time, in frames, in physics steps and in routines.
TEST_P(GameClockTest, CooldownFallsDueOnTheFrameNearestItsStamp) {
    auto engine = testing_support::MakeEngine("clock");
    auto* watch = engine->GetScene().CreateNode("watch").AddComponent<CooldownWatch>();
    const std::int64_t startFrame = std::int64_t{GetParam()} * 3600 * 60;
    while (engine->FrameCount() < startFrame) {
        engine->Frame();
    }
    for (int i = 0; i < 6; ++i) {
        watch->armed = true;
        engine->Frame();
        watch->armed = false;
    }
    for (int i = 0; i < 100; ++i) {
        engine->Frame();
    }

    EXPECT_NEAR(engine->Time().frameTime, engine->FrameCount() / 60.0, 1e-9);
    ASSERT_EQ(watch->inFrames.size(), 6 * kLengths.size());
    ASSERT_EQ(watch->inSteps.size(), 5 * kLengths.size());
    for (const Cooldown& cooldown : watch->inFrames) {
        EXPECT_EQ(cooldown.fired - cooldown.started, cooldown.length.frames)
            << cooldown.length.seconds << " s started in frame " << cooldown.started;
    }
    for (const Cooldown& cooldown : watch->inRoutines) {
        EXPECT_EQ(cooldown.fired - cooldown.started, cooldown.length.frames)
            << "wait of " << cooldown.length.seconds << " s started in frame " << cooldown.started;
    }
    for (const Cooldown& cooldown : watch->inSteps) {
        EXPECT_EQ(cooldown.fired - cooldown.started, cooldown.length.steps)
            << cooldown.length.seconds << " s started in step " << cooldown.started;
    }
}

INSTANTIATE_TEST_SUITE_P(HoursIntoTheGame, GameClockTest, ::testing::Values(0, 3),
                         [](const auto& info) { return std::to_string(info.param) + "h"; });

}  // namespace
