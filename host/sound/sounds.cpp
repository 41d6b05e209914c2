/*
 * Decides which effect requests count, records those and passes them to the output when one is
 * set. Each music setter stores its own piece of state, then has UpdateMusic tell the output the
 * current result.
 */
#include "host/sound/sounds.h"

#include <utility>

namespace host {

Sounds::Sounds(std::function<double()> gameClock) : gameClock(std::move(gameClock)) {}

void Sounds::Play(SoundKind kind) {
    if (!effectsOn) {
        return;
    }
    const double now = gameClock ? gameClock() : 0;
    std::optional<double>& last = lastPlayed[static_cast<std::size_t>(kind)];
    if (last && now - *last < kMergeWindow) {
        return;
    }
    // A merged call leaves this time alone, so steady repeats keep sounding instead of being
    // silenced throughout.
    last = now;
    requests.push_back(SoundRequest{kind, now});
    if (output != nullptr) {
        output->Play(kind);
    }
}

void Sounds::StartMusic() {
    musicStarted = true;
    UpdateMusic();
}

void Sounds::SetMusicOn(bool on) {
    musicOn = on;
    UpdateMusic();
}

void Sounds::SetOutput(SoundOutput* target) {
    output = target;
    UpdateMusic();
}

void Sounds::UpdateMusic() {
    if (output != nullptr) {
        output->SetMusic(MusicPlaying());
    }
}

}  // namespace host
