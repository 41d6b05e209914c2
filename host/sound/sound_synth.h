#pragma once
#include <vector>

#include "host/sound/sound_kind.h"

namespace host {

// Every sound of the game, made from sine and noise at start-up: no sample files to ship or
// load. Mono samples in [-1, 1] at the given rate.
class SoundSynth {
public:
    static std::vector<float> Effect(SoundKind kind, int rate);
    // A soft, seamless loop of a few bars, quiet enough to sit under the effects.
    static std::vector<float> MusicLoop(int rate);

    // The same loop a note at a time, for a caller that must not hold its thread for the whole
    // synthesis (tens of milliseconds; a browser page's frame): StartMusicLoop, AddMusicNote for
    // every note in order, then FinishMusicLoop give exactly what MusicLoop gives.
    static constexpr int kMusicNotes = 44;
    static std::vector<float> StartMusicLoop(int rate);
    static void AddMusicNote(std::vector<float>& out, int rate, int note);
    static void FinishMusicLoop(std::vector<float>& out, int rate);
};

}  // namespace host
