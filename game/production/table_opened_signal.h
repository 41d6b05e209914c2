#pragma once
#include "host/signals/signal_hub.h"

class TableComponent;

// A table has opened, so its jewelry is to go on sale. The desks that sell it belong to a
// layer above the tables, so the table only says so and the one who opened it answers
// (UnlockZoneSystem puts the jewelry on the nearest desk).
class TableOpenedSignal : public host::Signal<TableComponent&> {};
