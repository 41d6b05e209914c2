#pragma once
#include "game/unlocking/upgrade_ui_component.h"
#include "game/world/upgrade_type.h"
#include "host/scene/node_ref.h"

// One open (or closing) upgrade panel. Held by shared pointer, so that a click, a tween's
// completion and the list all mean the same record.
struct UpgradeUIData {
    UpgradeType Type = UpgradeType::Player;
    host::NodeRef Transform;
    host::ComponentRef<UpgradeUIComponent> Component;
    host::NodeRef Target;
    // Popping out: the panel no longer answers for its spot, so stepping back on the spot
    // opens a fresh one.
    bool Closing = false;
};
