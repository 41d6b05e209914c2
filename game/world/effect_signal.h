/*
 * Pairs the node an effect plays at with the kind of effect wanted.
 */
#pragma once
#include "host/scene/node_ref.h"
#include "host/signals/signal_hub.h"
#include "world/effect_type.h"

class EffectSignal : public host::Signal<host::NodeRef, EffectType> {};
