/*
 * Carries a bool to subscribers when the opening order advances.
 */
#pragma once
#include "host/signals/signal_hub.h"

class SequentialOpeningSignal : public host::Signal<bool> {};
