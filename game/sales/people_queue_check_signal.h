/*
 * A signal type of its own, carrying one bool to its subscribers.
 */
#pragma once
#include "host/signals/signal_hub.h"

class PeopleQueueCheckSignal : public host::Signal<bool> {};
