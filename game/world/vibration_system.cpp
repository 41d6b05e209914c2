/*
 * Plays a requested haptic only while the gate is open, then closes it until OnUpdate opens it
 * again.
 */
#include "game/world/vibration_system.h"

#include "game/world/vibration_signal.h"
#include "host/app/engine.h"
#include "host/store/haptics.h"

void VibrationSystem::OnInit() {
    subscription.Subscribe(GetEngine().Signals(), *this, &VibrationSystem::Vibration);
}

void VibrationSystem::OnUpdate() {
    const double now = GetEngine().Time().time;
    if (GetEngine().Time().Due(nextVibration)) {
        isVibration = true;
        nextVibration = now + cooldown;
    }
}

// The gate starts closed, so a request before the first opening in OnUpdate is dropped.
void VibrationSystem::Vibration(host::HapticKind kind) {
    if (!isVibration) {
        return;
    }
    GetEngine().GetHaptics().Play(kind);
    isVibration = false;
}

LAPIDARY_REGISTER_COMPONENT(VibrationSystem, "VibrationSystem")
