#pragma once
#include "host/scene/node_ref.h"
#include "unlocking/assistant_ui_component.h"

// One open hire panel and the hire spot it was opened for.
struct AssistantUIData {
    host::NodeRef Transform;
    host::ComponentRef<AssistantUIComponent> Component;
    host::NodeRef Target;
};
