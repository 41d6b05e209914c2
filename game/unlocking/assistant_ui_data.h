#pragma once
#include "game/unlocking/assistant_ui_component.h"
#include "host/scene/node_ref.h"

// One open (or closing) hire panel and the hire spot it was opened for. Held by shared
// pointer, so that a click, a tween's completion and the list all mean the same record.
struct AssistantUIData {
    host::NodeRef Transform;
    host::ComponentRef<AssistantUIComponent> Component;
    host::NodeRef Target;
    // Popping out: the panel no longer answers for its spot, so stepping back on the spot
    // opens a fresh one, as the upgrade panels do.
    bool Closing = false;
};
