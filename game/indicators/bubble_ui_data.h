#pragma once
#include <glm/glm.hpp>
#include "game/indicators/bubble_ui_component.h"
#include "game/world/bubble_ui_type.h"
#include "game/world/indicator_follow.h"
#include "host/scene/node_ref.h"
#include "host/ui/ui_rect.h"

// One live bubble. Held by shared pointer, so that the per-frame walk over a snapshot of the
// list and the list itself see the same record.
struct BubbleUIData {
    BubbleUIType Type = BubbleUIType::Player;
    host::NodeRef Transform;
    host::ComponentRef<BubbleUIComponent> Component;
    host::NodeRef Target;
    // Raised this far above its target (the player's full bubble rides over the stack's top).
    glm::vec3 Lift{0};
    // A new bubble waits off screen; its first frame puts it straight on its target instead
    // of letting it sweep in from the parking place.
    bool Placed = false;
    // Its own size (a wish behind the queue's front is smaller), before the view's scale.
    float Scale = 1;
    // Where the indicator came to rest, and for what: while neither its target nor the view
    // moves, the frame leaves it there without projecting again.
    IndicatorFollow::Rest Rest;
    // Its node's element, kept so the frame's walk does not search the node for it.
    host::ComponentRef<host::UiRect> Element;
};
