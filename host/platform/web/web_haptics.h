#pragma once
#include <cstddef>

#include "host/store/haptic_kind.h"

namespace host {

class Haptics;

// Plays the game's haptic pulses on the phone's motor through the browser's vibration call,
// where it has one (Android browsers; never a desktop or an iPhone, which stay silent).
class WebHaptics {
public:
    // How long the motor runs for each kind: short taps, the rigid one firmest.
    static int Milliseconds(HapticKind kind);

    // Plays the pulses recorded since the last call.
    void Update(const Haptics& haptics);

private:
    std::size_t played = 0;
};

}  // namespace host
