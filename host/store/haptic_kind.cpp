/*
 * Turns a haptic kind into a fixed lowercase word.
 */
#include "host/store/haptic_kind.h"

namespace host {

const char* ToString(HapticKind kind) {
    switch (kind) {
        case HapticKind::LightImpact:
            return "light";
        case HapticKind::MediumImpact:
            return "medium";
        case HapticKind::RigidImpact:
            return "rigid";
    }
    // Reached only by a value outside the three enumerators.
    return "unknown";
}

}  // namespace host
