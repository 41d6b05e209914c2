#include "host/platform/frame_pacer.h"

#include <gtest/gtest.h>

namespace frame_pacer_test {
namespace {

using host::FramePacer;
using namespace std::chrono_literals;

// Steady frames one period apart; a run behind starts afresh; a clock stepped back by an hour
// (a schedule an hour ahead) waits one frame, not the hour.
TEST(FramePacerTest, SleepsAtMostOneFrame) {
    const FramePacer::Clock::time_point start{10s};
    FramePacer pacer(16ms, start);
    EXPECT_EQ(pacer.Next(start + 1ms), start + 16ms);
    EXPECT_EQ(pacer.Next(start + 16ms), start + 32ms);
    EXPECT_EQ(pacer.Next(start + 500ms), start + 500ms) << "behind: no racing to catch up";
    EXPECT_EQ(pacer.Next(start + 501ms), start + 516ms);
    const FramePacer::Clock::time_point stepped = start + 501ms - 1h;
    EXPECT_EQ(pacer.Next(stepped), stepped + 16ms);
    EXPECT_EQ(pacer.Next(stepped + 16ms), stepped + 32ms);
}

}  // namespace
}  // namespace frame_pacer_test
