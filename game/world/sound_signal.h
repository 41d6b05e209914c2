/*
 * Carries the kind of sound a sender wants to SoundSystem.
 */
#pragma once
#include "host/signals/signal_hub.h"
#include "host/sound/sound_kind.h"

class SoundSignal : public host::Signal<host::SoundKind> {};
