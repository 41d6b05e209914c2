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

    void Play(HapticKind kind);
    const std::vector<HapticPulse>& Pulses() const { return pulses; }

private:
    std::function<double()> gameClock;
    std::vector<HapticPulse> pulses;
};

}  // namespace host
