/*
 * Pairs an effect with the game-clock time it was accepted.
 */
#pragma once
#include "host/sound/sound_kind.h"

namespace host {

struct SoundRequest {
    SoundKind kind = SoundKind::PickUp;
    double time = 0;
};

}  // namespace host
