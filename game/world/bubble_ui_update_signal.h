/*
 * Declares the signal that hands a BubbleUITransferData request to listeners.
 */
#pragma once
#include "game/world/bubble_ui_transfer_data.h"
#include "host/signals/signal_hub.h"

class BubbleUIUpdateSignal : public host::Signal<BubbleUITransferData> {};
