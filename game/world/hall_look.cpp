#include "world/hall_look.h"

#include "host/scene/node.h"
#include "host/view/visual.h"

void HallLook::Awake() {
    for (host::Visual* visual : GetNode().GetComponentsInChildren<host::Visual>(true)) {
        for (const Swap& swap : swaps) {
            if (visual->mesh == swap.from) {
                visual->mesh = swap.to;
                break;
            }
        }
    }
}

LAPIDARY_REGISTER_COMPONENT(HallLook, "HallLook")
