/*
 * Gives requests for a SoundKind a signal type of their own.
 */
#pragma once
#include "game/world/sound_kind.h"
#include "host/signals/signal_hub.h"

class SoundSignal : public host::Signal<SoundKind> {};
