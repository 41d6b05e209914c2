#pragma once
#include "framework/data/resource_type.h"
#include "host/signals/signal_hub.h"

// A signed change of one balance.
class ResourceChangeSignal : public host::Signal<ResourceType, int> {};
