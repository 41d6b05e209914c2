#pragma once
#include "host/scene/node_ref.h"
#include "host/signals/signal_hub.h"

// Something the player has just bought, as it stands in the world: a station, hall 2's room,
// or the station a hired worker now staffs. Raised once per purchase, after it has opened.
class PurchaseSignal : public host::Signal<host::NodeRef> {};
