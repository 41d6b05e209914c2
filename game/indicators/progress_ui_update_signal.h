/*
 * Gives progress requests a signal type of their own, carrying ProgressUITransferData.
 */
#pragma once
#include "host/signals/signal_hub.h"
#include "indicators/progress_ui_transfer_data.h"

class ProgressUIUpdateSignal : public host::Signal<ProgressUITransferData> {};
