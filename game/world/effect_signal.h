/*
 * The request for an effect: the target node and the kind.
 */
#pragma once
#include "game/world/effect_type.h"
#include "host/scene/node_ref.h"
#include "host/signals/signal_hub.h"

class EffectSignal : public host::Signal<host::NodeRef, EffectType> {};
