#include "host/platform/web/web_haptics.h"

#include <emscripten/emscripten.h>

#include "host/store/haptics.h"

namespace host {
namespace {

// Browsers refuse (and warn about) a vibration before the player's first gesture.
// clang-format off
EM_JS(void, lapidary_vibrate, (int milliseconds), {
    const activation = navigator.userActivation;
    if (typeof navigator.vibrate != "function" || (activation && !activation.hasBeenActive)) {
        return;
    }
    navigator.vibrate(milliseconds);
});
// clang-format on

}  // namespace

int WebHaptics::Milliseconds(HapticKind kind) {
    switch (kind) {
        case HapticKind::LightImpact:
            return 10;
        case HapticKind::MediumImpact:
            return 20;
        case HapticKind::RigidImpact:
            return 30;
    }
    return 10;
}

void WebHaptics::Update(const Haptics& haptics) {
    const auto& pulses = haptics.Pulses();
    if (played > pulses.size()) {
        played = pulses.size();  // the record was cleared
    }
    // Pulses of one frame come together; the motor can only show the strongest of them.
    int longest = 0;
    for (; played < pulses.size(); ++played) {
        const int ms = Milliseconds(pulses[played].kind);
        longest = ms > longest ? ms : longest;
    }
    if (longest > 0) {
        lapidary_vibrate(longest);
    }
}

}  // namespace host
