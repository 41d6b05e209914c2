/*
 * Carries a bubble request to its subscribers, BubbleUISystem among them.
 */
#pragma once
#include "game/indicators/bubble_ui_transfer_data.h"
#include "host/signals/signal_hub.h"

class BubbleUIUpdateSignal : public host::Signal<BubbleUITransferData> {};
