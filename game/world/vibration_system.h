#pragma once
#include "framework/systems/game_system.h"
#include "framework/systems/i_initing.h"
#include "framework/systems/i_updating.h"
#include "game/world/game_data.h"
#include "game/world/vibration_signal.h"
#include "host/signals/signal_subscription.h"
#include "host/store/haptic_kind.h"

// Turns vibration requests into haptic pulses, at most one per cooldown: the gate re-arms on
// its own clock, and requests that meet a closed gate are dropped, not queued.
class VibrationSystem : public Ravlo::GameSystem, public Ravlo::IIniting, public Ravlo::IUpdating {
public:
    void OnInit() override;
    void OnUpdate() override;

    void Vibration(host::HapticKind kind);

    static void Describe(host::Fields<VibrationSystem>& fields) {
        Ravlo::GameSystem::Describe(fields);
        fields.Add("cooldown", &VibrationSystem::cooldown);
    }

    float cooldown = 0.1f;     // seconds
    double nextVibration = 0;  // game time; double so that long sessions keep the pace
    bool isVibration = false;

private:
    host::SignalSubscription<VibrationSignal> subscription;
};
