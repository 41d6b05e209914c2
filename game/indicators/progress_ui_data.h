#pragma once
#include <glm/glm.hpp>
#include "game/indicators/progress_ui_component.h"
#include "game/world/indicator_follow.h"
#include "host/scene/node_ref.h"
#include "host/ui/ui_rect.h"

// One live indicator; endTime is the countdown's length, not a point in time. Held by shared
// pointer, as BubbleUIData is.
struct ProgressUIData {
    host::NodeRef Transform;
    host::ComponentRef<ProgressUIComponent> Component;
    host::NodeRef Target;
    // Raised this far above its target (the player's full bubble rides over the stack's top).
    glm::vec3 Lift{0};
    float startTime = 0;
    float endTime = 0;
    // As for bubbles: the first frame puts a new indicator straight on its target.
    bool Placed = false;
    // Where the indicator came to rest, and for what: while neither its target nor the view
    // moves, the frame leaves it there without projecting again.
    IndicatorFollow::Rest Rest;
    // Its node's element, kept so the frame's walk does not search the node for it.
    host::ComponentRef<host::UiRect> Element;
};
