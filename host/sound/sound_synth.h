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
};

}  // namespace host
