/*
 * One recorded pulse: its strength and the game-clock reading then.
 */
#pragma once
#include "host/store/haptic_kind.h"

namespace host {

struct HapticPulse {
    HapticKind kind = HapticKind::LightImpact;
    double time = 0;
};

}  // namespace host
