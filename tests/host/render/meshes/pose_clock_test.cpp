#include "host/render/meshes/pose_clock.h"

#include <cmath>
#include <limits>

#include <gtest/gtest.h>
#include <glm/gtc/matrix_transform.hpp>

#include "host/render/meshes/character_model.h"

namespace host {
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
    float previous = FootZ(speed, clock.Time());
    float largestStep = 0.0f;
    for (int i = 0; i < 600; ++i) {
        // Up to a run, down to a walk, and a sudden stop.
        speed = i < 200 ? i / 200.0f : (i < 400 ? 1.0f - 0.7f * (i - 200) / 200.0f : 0.0f);
        clock.Advance(frame, speed);
        const float now = FootZ(speed, clock.Time());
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
    float time = 0.0f;
    for (int i = 0; i < 300; ++i) {
        clock.Advance(frame, 0.7f);
        time += frame;
        ASSERT_NEAR(FootZ(0.7f, clock.Time()), FootZ(0.7f, time), 1e-3f) << i;
    }
}

TEST(PoseClockTest, BadFramesLeaveItWhereItWas) {
    PoseClock clock;
    clock.Advance(0.3f, 1.0f);
    const float before = clock.Time();
    clock.Advance(std::numeric_limits<float>::quiet_NaN(), 1.0f);
    clock.Advance(-4.0f, 1.0f);
    clock.Advance(std::numeric_limits<float>::infinity(), 1.0f);
    EXPECT_EQ(clock.Time(), before);
    clock.Advance(0.0f, std::numeric_limits<float>::quiet_NaN());
    EXPECT_TRUE(std::isfinite(clock.Time()));
}

}  // namespace
}  // namespace host
