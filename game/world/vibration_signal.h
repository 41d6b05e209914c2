/*
 * Carries the kind of haptic pulse wanted to VibrationSystem.
 */
#pragma once
#include "host/signals/signal_hub.h"
#include "host/store/haptic_kind.h"

class VibrationSignal : public host::Signal<host::HapticKind> {};
