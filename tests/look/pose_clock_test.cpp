#include "game/look/pose_clock.h"

#include <cmath>
#include <limits>

#include <gtest/gtest.h>
#include <glm/gtc/matrix_transform.hpp>

#include "game/look/character_model.h"

namespace {

float FootZ(float speed, float time) {
    const glm::mat4 leg = CharacterModel::PartTransform(BodyPart::LegLeft, {speed, false, time});
    return (leg * glm::vec4(0.0f, -0.84f, 0.0f, 1.0f)).z;
}

// Late in a session the speed eases up and down; with the plain clock the legs would spin
// through many cycles per frame. Frame to frame, a foot must only move as far as it can.
TEST(PoseClockTest, SpeedChangesLateInASessionKeepTheStrideSmooth) {
    PoseClock clock;
    constexpr float frame = 1.0f / 60.0f;
    float speed = 0.0f;
    for (int i = 0; i < 60 * 60 * 20; ++i) {
        clock.Advance(frame, speed);
    }
    float previous = FootZ(clock.Speed(), clock.Time());
    float largestStep = 0.0f;
    for (int i = 0; i < 600; ++i) {
        // Up to a run, down to a walk, and a sudden stop.
        speed = i < 200 ? i / 200.0f : (i < 400 ? 1.0f - 0.7f * (i - 200) / 200.0f : 0.0f);
        clock.Advance(frame, speed);
        const float now = FootZ(clock.Speed(), clock.Time());
        largestStep = std::max(largestStep, std::abs(now - previous));
        previous = now;
    }
    // A full run moves the foot by about 0.06 per frame at most; a jump in phase would show
    // as a step of up to the whole swing (about 1.0).
    EXPECT_LT(largestStep, 0.12f);

    // The plain clock at the same moment shows the fault this clock exists for.
    const float late = 20.0f * 60.0f;
    EXPECT_GT(std::abs(FootZ(0.9f, late) - FootZ(0.91f, late + frame)), 0.12f);
}

TEST(PoseClockTest, AtASteadySpeedItRunsLikeTheGameClock) {
    PoseClock clock;
    constexpr float frame = 1.0f / 60.0f;
    for (int i = 0; i < 120; ++i) {
        clock.Advance(frame, 0.7f);
    }
    EXPECT_NEAR(clock.Speed(), 0.7f, 1e-4f);
    // From here on, phase advances at the steady rate, exactly as the game clock would drive it.
    const float start = clock.Time();
    for (int i = 1; i <= 300; ++i) {
        clock.Advance(frame, 0.7f);
        ASSERT_NEAR(FootZ(0.7f, clock.Time()), FootZ(0.7f, start + i * frame), 2e-3f) << i;
    }
}

TEST(PoseClockTest, SpeedEasesTowardsTheWantedSpeed) {
    PoseClock clock;
    clock.Advance(1.0f / 60.0f, 1.0f);
    EXPECT_GT(clock.Speed(), 0.0f);
    EXPECT_LT(clock.Speed(), 0.5f);
    for (int i = 0; i < 60; ++i) {
        clock.Advance(1.0f / 60.0f, 5.0f);
    }
    EXPECT_NEAR(clock.Speed(), 1.0f, 1e-3f);
}

TEST(PoseClockTest, BadFramesLeaveItWhereItWas) {
    PoseClock clock;
    clock.Advance(0.3f, 1.0f);
    const float before = clock.Time();
    clock.Advance(std::numeric_limits<float>::quiet_NaN(), 1.0f);
    clock.Advance(-4.0f, 1.0f);
    clock.Advance(std::numeric_limits<float>::infinity(), 1.0f);
    EXPECT_EQ(clock.Time(), before);
    clock.Advance(0.1f, std::numeric_limits<float>::quiet_NaN());
    EXPECT_TRUE(std::isfinite(clock.Time()));
    EXPECT_TRUE(std::isfinite(clock.Speed()));
}

}  // namespace
