/*
 * Declares the signal that carries a bubble request to its subscribers.
 */
#pragma once
#include "host/signals/signal_hub.h"
#include "indicators/bubble_ui_transfer_data.h"

class BubbleUIUpdateSignal : public host::Signal<BubbleUITransferData> {};
