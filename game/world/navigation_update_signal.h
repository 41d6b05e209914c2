/*
 * Asks for the walkable mesh to be rebuilt.
 */
#pragma once
#include "host/signals/signal_hub.h"

class NavigationUpdateSignal : public host::Signal<bool> {};
