#include "game/world/sound_kind.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "host/sound/sound_catalog.h"

namespace {

// Every kind is in the engine's catalogue under its own number and name, and sounds like an
// effect: short, audible, in range.
TEST(SoundKindTest, EveryKindIsCataloguedUnderItsNumberAndIsShortAudibleAndInRange) {
    constexpr int rate = 22050;
    const host::SoundCatalog& catalog = host::SoundCatalog::Instance();
    ASSERT_EQ(catalog.Count(), kSoundKindCount);
    for (int i = 0; i < kSoundKindCount; ++i) {
        const auto kind = static_cast<SoundKind>(i);
        SCOPED_TRACE(ToString(kind));
        EXPECT_STREQ(catalog.Name(SoundIdOf(kind)), ToString(kind));
        const std::vector<float> samples = catalog.Make(SoundIdOf(kind), rate);
        EXPECT_EQ(samples, SoundOf(kind, rate));
        EXPECT_GT(samples.size(), static_cast<std::size_t>(rate / 100));
        EXPECT_LT(samples.size(), static_cast<std::size_t>(rate));  // under a second
        float peak = 0;
        for (float s : samples) {
            peak = std::max(peak, std::abs(s));
        }
        EXPECT_GT(peak, 0.05f);
        EXPECT_LE(peak, 1.0f);
    }
    EXPECT_EQ(std::string(ToString(SoundKind::PaymentTick)), "paymentTick");
}

TEST(SoundKindTest, TheCataloguedLoopIsTheGamesAndSeamless) {
    constexpr int rate = 22050;
    const std::vector<float> loop = host::SoundCatalog::Instance().MakeMusic(rate);
    EXPECT_EQ(loop, MusicLoop(rate));
    ASSERT_GT(loop.size(), static_cast<std::size_t>(rate));
    // The wrap from the last sample to the first is no larger a step than the loop takes.
    float largestStep = 0;
    for (std::size_t i = 1; i < loop.size(); ++i) {
        largestStep = std::max(largestStep, std::abs(loop[i] - loop[i - 1]));
    }
    EXPECT_LE(std::abs(loop.front() - loop.back()), largestStep);
}

}  // namespace
