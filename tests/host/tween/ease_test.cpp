/*
 * Checks ApplyEase against known values at the quarter points and expects exactly 0 and 1 at and
 * beyond the ends of each listed curve. A second test looks at the joins of the bounce curve.
 */
#include "host/tween/ease.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

namespace {

using host::Ease;

struct EaseCase {
    Ease ease;
    float quarter;
    float half;
    float threeQuarters;
};

TEST(EaseTest, FollowsTheStandardCurvesAndPinsBothEnds) {
    // OutQuad at a quarter is 1 - 0.75 * 0.75 = 0.4375. OutBack rises above 1 on its way, so the
    // input is held to 0 to 1 but the result is not.
    const EaseCase cases[] = {
        {Ease::Linear, 0.25f, 0.5f, 0.75f},
        {Ease::InQuad, 0.0625f, 0.25f, 0.5625f},
        {Ease::OutQuad, 0.4375f, 0.75f, 0.9375f},
        {Ease::InOutQuad, 0.125f, 0.5f, 0.875f},
        {Ease::OutBack, 0.8174097f, 1.0876975f, 1.0641366f},
        {Ease::OutBounce, 0.47265625f, 0.765625f, 0.97265625f},
    };
    for (const EaseCase& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.ease));
        EXPECT_NEAR(host::ApplyEase(c.ease, 0.25f), c.quarter, 1e-6f);
        EXPECT_NEAR(host::ApplyEase(c.ease, 0.5f), c.half, 1e-6f);
        EXPECT_NEAR(host::ApplyEase(c.ease, 0.75f), c.threeQuarters, 1e-6f);
        EXPECT_EQ(host::ApplyEase(c.ease, 0.0f), 0.0f);
        EXPECT_EQ(host::ApplyEase(c.ease, 1.0f), 1.0f);
        EXPECT_EQ(host::ApplyEase(c.ease, -3.0f), 0.0f);
        EXPECT_EQ(host::ApplyEase(c.ease, 7.0f), 1.0f);
        EXPECT_EQ(host::ApplyEase(c.ease, std::numeric_limits<float>::quiet_NaN()), 0.0f);
    }
}

TEST(EaseTest, OutBounceIsContinuousAcrossItsBounces) {
    for (const float edge : {1.0f / 2.75f, 2.0f / 2.75f, 2.5f / 2.75f}) {
        // At 1 / 2.75 the curve is just under 1 on both sides, about 0.0003 apart, which the
        // tolerance allows.
        EXPECT_NEAR(host::ApplyEase(Ease::OutBounce, edge - 1e-4f),
                    host::ApplyEase(Ease::OutBounce, edge + 1e-4f), 2e-3f);
    }
}

}  // namespace
