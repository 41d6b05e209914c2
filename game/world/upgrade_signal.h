/*
 * A signal whose one argument is the upgrade type concerned.
 */
#pragma once
#include "host/signals/signal_hub.h"
#include "world/upgrade_type.h"

class UpgradeSignal : public host::Signal<UpgradeType> {};
