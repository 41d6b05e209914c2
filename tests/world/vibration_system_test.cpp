#include <gtest/gtest.h>

#include "framework/bootstrap/bootstrap.h"
#include "game/world/vibration_signal.h"
#include "host/store/haptics.h"
#include "support/workshop_fixture.h"

namespace world_test {
namespace {

class VibrationTest : public testing_support::WorkshopTest {
protected:
    void Request(host::HapticKind kind) { engine->Signals().Get<VibrationSignal>().Dispatch(kind); }
    std::size_t Pulses() const { return engine->GetHaptics().Pulses().size(); }
    // Runs frames for about this many seconds of game time.
    void Wait(double seconds) {
        const double until = engine->Time().time + seconds - 1e-6;
        while (engine->Time().time < until) {
            engine->Frame();
        }
    }
};

TEST_F(VibrationTest, PlaysOnePulsePerCooldownAndDropsTheRest) {
    Launch();
    Request(host::HapticKind::MediumImpact);
    ASSERT_EQ(Pulses(), 1u);
    EXPECT_EQ(engine->GetHaptics().Pulses()[0].kind, host::HapticKind::MediumImpact);
    Wait(0.05);
    Request(host::HapticKind::LightImpact);
    EXPECT_EQ(Pulses(), 1u);  // dropped, not queued
    Wait(0.06);
    EXPECT_EQ(Pulses(), 1u);
    Request(host::HapticKind::RigidImpact);
    ASSERT_EQ(Pulses(), 2u);
    EXPECT_EQ(engine->GetHaptics().Pulses()[1].kind, host::HapticKind::RigidImpact);
}

// The gate opens at the first update, which comes a frame after the inits: requests made
// before it find the gate shut.
TEST_F(VibrationTest, ARequestBeforeTheFirstUpdateIsDropped) {
    Launch(0);
    Ravlo::Bootstrap::Of(*engine).OnGameStartEvent.AddListener(
        [this] { Request(host::HapticKind::LightImpact); });
    engine->Frame();
    Request(host::HapticKind::LightImpact);
    EXPECT_EQ(Pulses(), 0u);
    engine->Frame();
    Request(host::HapticKind::LightImpact);
    EXPECT_EQ(Pulses(), 1u);
}

}  // namespace
}  // namespace world_test
