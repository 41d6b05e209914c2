#pragma once
#include <functional>
#include <vector>

#include "host/store/haptic_kind.h"
#include "host/store/haptic_pulse.h"

namespace host {

// The desktop has no motor: the record of pulses is the feedback, shown by the debug overlay
// and read by tests.
class Haptics {
public:
    explicit Haptics(std::function<double()> gameClock);

    // Nothing is played or recorded while the player has vibration switched off.
    void Play(HapticKind kind);
    void SetEnabled(bool on) { enabled = on; }
    bool Enabled() const { return enabled; }
    const std::vector<HapticPulse>& Pulses() const { return pulses; }

private:
    std::function<double()> gameClock;
    std::vector<HapticPulse> pulses;
    bool enabled = true;
};

}  // namespace host
