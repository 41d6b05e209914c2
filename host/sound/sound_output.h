#pragma once
#include "host/sound/sound_catalog.h"

namespace host {

// Where sounds are heard: the platform layer's audio device. A run without one (headless, no
// audio driver) keeps only the record.
class SoundOutput {
public:
    virtual ~SoundOutput() = default;
    virtual void Play(SoundId id) = 0;
    virtual void SetMusic(bool playing) = 0;
};

}  // namespace host
