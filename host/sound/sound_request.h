/*
 * Pairs a sound's number with a time, as plain data.
 */
#pragma once
#include "host/sound/sound_catalog.h"

namespace host {

struct SoundRequest {
    SoundId kind{};
    double time = 0;
};

}  // namespace host
