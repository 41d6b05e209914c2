/*
 * Samples punch and shake tweens at 60 frames a second and checks the whole motion: how far it
 * swings, that it ends exactly on the start value, and that a shake repeats for the same seed.
 */
#include "host/tween/wave_tween.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

#include "tween_fixture.h"

namespace {

using tween_testing::TweenTest;

TEST_F(TweenTest, PunchSwingsAboutTheStartAndComesToRestOnIt) {
    struct Case {
        float elasticity;
        bool swingsBackPastStart;
    };
    // With elasticity 1 the scale must swing below its start of 2, with 0 it must stay at or above
    // it. The punch of 0.5 caps both at 2.5.
    for (const Case c : {Case{1.0f, true}, Case{0.0f, false}}) {
        SCOPED_TRACE(c.elasticity);
        node->SetLocalScale(glm::vec3(2));
        const host::TweenHandle punch =
            tweens->PunchScale(*node, glm::vec3(0.5f), 1, 10, c.elasticity);
        float highest = 2;
        float lowest = 2;
        // One frame more than a second holds, so that rounding in the summed 1/60 steps cannot
        // leave the punch unfinished.
        for (int i = 0; i < 61; ++i) {
            engine->Frame(1.0f / 60);
            highest = std::max(highest, node->LocalScale().x);
            lowest = std::min(lowest, node->LocalScale().x);
        }
        EXPECT_FALSE(punch->IsActive());
        EXPECT_EQ(node->LocalScale(), glm::vec3(2));
        EXPECT_GT(highest, 2.4f);
        EXPECT_LE(highest, 2.5f + 1e-5f);
        if (c.swingsBackPastStart) {
            EXPECT_LT(lowest, 1.8f);
        } else {
            EXPECT_GE(lowest, 2.0f - 1e-5f);
        }
    }
}

TEST_F(TweenTest, ShakeStaysWithinItsStrengthEndsAtRestAndRepeatsForASeed) {
    const auto trace = [](std::uint64_t seed) {
        // Each trace gets an engine of its own, so the seed alone decides how two traces differ.
        auto engine = testing_support::MakeEngine("shake", seed);
        host::Node& shaken = engine->GetScene().CreateNode("shaken");
        shaken.SetLocalPosition({1, 2, 3});
        engine->Tweens().ShakePosition(shaken, 0.5f, glm::vec3(0.3f, 0, 0.3f));
        std::vector<glm::vec3> positions;
        for (int i = 0; i < 31; ++i) {
            engine->Frame(1.0f / 60);
            positions.push_back(shaken.LocalPosition());
        }
        return positions;
    };
    const std::vector<glm::vec3> first = trace(3);
    EXPECT_EQ(first, trace(3));
    EXPECT_NE(first, trace(4));
    EXPECT_EQ(first.back(), glm::vec3(1, 2, 3));
    float farthest = 0;
    for (const glm::vec3& p : first) {
        EXPECT_EQ(p.y, 2.0f);  // no strength on y
        // The strength limits each axis by itself; the small extra covers rounding when the offset
        // is added to the start.
        EXPECT_LE(std::abs(p.x - 1), 0.3f + 1e-5f);
        EXPECT_LE(std::abs(p.z - 3), 0.3f + 1e-5f);
        farthest = std::max(farthest, glm::length(p - glm::vec3(1, 2, 3)));
    }
    // A shake that never moved would pass the limits above, so some real distance is required.
    EXPECT_GT(farthest, 0.1f);
}

}  // namespace
