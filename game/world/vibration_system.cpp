#include "world/vibration_system.h"

#include "host/app/engine.h"
#include "host/store/haptics.h"
#include "world/vibration_signal.h"

void VibrationSystem::OnInit() {
    auto& signal = GetEngine().Signals().Get<VibrationSignal>();
    signal.RemoveListener(listenerId);
    listenerId = signal.AddListener(
        [self = host::ComponentRef<VibrationSystem>(this)](host::HapticKind kind) {
            if (VibrationSystem* system = self.Get()) {
                system->Vibration(kind);
            }
        });
}

void VibrationSystem::OnDestroy() {
    if (listenerId != 0) {
        GetEngine().Signals().Get<VibrationSignal>().RemoveListener(listenerId);
    }
}

void VibrationSystem::OnUpdate() {
    const double now = GetEngine().Time().time;
    if (now >= nextVibration) {
        isVibration = true;
        nextVibration = now + cooldown;
    }
}

void VibrationSystem::Vibration(host::HapticKind kind) {
    if (!isVibration) {
        return;
    }
    GetEngine().GetHaptics().Play(kind);
    isVibration = false;
}

LAPIDARY_REGISTER_COMPONENT(VibrationSystem, "VibrationSystem")
