#pragma once
#include "host/scene/node_ref.h"

// A request for a countdown indicator over a world node; endTime is a duration, 0 removes it.
struct ProgressUITransferData {
    host::NodeRef TargetPoint;
    float startTime = 0;
    float endTime = 0;
};
