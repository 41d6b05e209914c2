#pragma once
#include "framework/data/item_type.h"
#include "game/world/bubble_ui_type.h"
#include "host/scene/node_ref.h"

// A request for a bubble over a world node.
struct BubbleUITransferData {
    BubbleUIType Type = BubbleUIType::Player;
    host::NodeRef TargetPoint;
    ::ItemType ItemType = ::ItemType::None;
    int Amount = 0;
};
