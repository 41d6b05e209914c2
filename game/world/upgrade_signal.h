/*
 * Gives messages about an UpgradeType a signal type of their own.
 */
#pragma once
#include "game/world/upgrade_type.h"
#include "host/signals/signal_hub.h"

class UpgradeSignal : public host::Signal<UpgradeType> {};
