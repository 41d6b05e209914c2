/*
 * Gives countdown requests their own signal type, carrying one ProgressUITransferData each.
 */
#pragma once
#include "game/world/progress_ui_transfer_data.h"
#include "host/signals/signal_hub.h"

class ProgressUIUpdateSignal : public host::Signal<ProgressUITransferData> {};
