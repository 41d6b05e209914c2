/*
 * Thins out effect requests, records the ones that pass before handing them to the output, and
 * sends the output the combined music state after each change.
 */
#include "host/sound/sounds.h"

#include <utility>

namespace host {

Sounds::Sounds(std::function<double()> gameClock) : gameClock(std::move(gameClock)) {}

void Sounds::Play(SoundId id) {
    if (!effectsOn) {
        return;
    }
    const double now = gameClock ? gameClock() : 0;
    const auto index = static_cast<std::size_t>(id);
    if (lastPlayed.size() <= index) {
        lastPlayed.resize(index + 1);
    }
    std::optional<double>& last = lastPlayed[index];
    // A dropped request leaves the stored time alone: after a play at 1.000, 1.003 is dropped but
    // 1.006 sounds.
    if (last && now - *last < kMergeWindow) {
        return;
    }
    last = now;
    requests.push_back(SoundRequest{id, now});
    if (output != nullptr) {
        output->Play(id);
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
    // A newly set output learns the music state at once, even if music started earlier.
    UpdateMusic();
}

void Sounds::UpdateMusic() {
    if (output != nullptr) {
        output->SetMusic(MusicPlaying());
    }
}

}  // namespace host
