/*
 * Logs pulses in memory while enabled.
 */
#include "host/store/haptics.h"

#include <utility>

namespace host {

Haptics::Haptics(std::function<double()> gameClock) : gameClock(std::move(gameClock)) {}

void Haptics::Play(HapticKind kind) {
    if (!enabled) {
        return;
    }
    // Calling an empty std::function throws, so without a clock the time is 0.
    pulses.push_back(HapticPulse{kind, gameClock ? gameClock() : 0});
}

}  // namespace host
