/*
 * Tints the meshes below this node at Awake, matching them by mesh name.
 */
#include "game/world/hall_look.h"

#include "host/scene/node.h"
#include "host/view/visual.h"

void HallLook::Awake() {
    for (host::Visual* visual : GetNode().GetComponentsInChildren<host::Visual>(true)) {
        for (const Paint& paint : paints) {
            if (visual->mesh == paint.mesh) {
                // Multiplies the existing tint, so a second pass would darken it again; the first
                // matching paint wins.
                visual->tint *= paint.tint;
                break;
            }
        }
    }
}

LAPIDARY_REGISTER_COMPONENT(HallLook, "HallLook")
