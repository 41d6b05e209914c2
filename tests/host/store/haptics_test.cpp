/*
 * Checks that Haptics stores each pulse with the value its clock gives at the moment of Play, and
 * that ToString returns a fixed short name for the kinds used here.
 */
#include "host/store/haptics.h"

#include <gtest/gtest.h>

#include <string>

namespace host {
namespace {

TEST(HapticsTest, RecordsEachPulseWithTheGameTime) {
    double now = 1.5;
    Haptics haptics([&now] { return now; });
    haptics.Play(HapticKind::LightImpact);
    now = 2.25;
    haptics.Play(HapticKind::RigidImpact);
    haptics.Play(HapticKind::MediumImpact);

    // The last two pulses share the time 2.25 and both stay, in call order, so nothing is merged.
    ASSERT_EQ(haptics.Pulses().size(), 3u);
    EXPECT_EQ(haptics.Pulses()[0].kind, HapticKind::LightImpact);
    EXPECT_EQ(haptics.Pulses()[0].time, 1.5);
    EXPECT_EQ(haptics.Pulses()[1].kind, HapticKind::RigidImpact);
    EXPECT_EQ(haptics.Pulses()[2].kind, HapticKind::MediumImpact);
    EXPECT_EQ(haptics.Pulses()[2].time, 2.25);
}

TEST(HapticsTest, NamesEveryKind) {
    EXPECT_EQ(std::string(ToString(HapticKind::LightImpact)), "light");
    EXPECT_EQ(std::string(ToString(HapticKind::MediumImpact)), "medium");
    EXPECT_EQ(std::string(ToString(HapticKind::RigidImpact)), "rigid");
}

}  // namespace
}  // namespace host
