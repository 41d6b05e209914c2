#pragma once
#include "host/scene/enum_names.h"

// Where an item is on its way: ItemComponent.itemStage. Templates and saved data keep the
// number, so the values stay as they are.
enum class ItemStage : int {
    Flying = -1,     // on its way to a queue, a pile or a stack; not to be taken yet
    Resting = 0,     // where it belongs: carried, queued, stocked or piled
    BeltEntry = 1,   // flown from the queue onto the conveyor's first point
    BeltMiddle = 2,  // gliding to the middle of the belt
    BeltExit = 3,    // processed, gliding to the belt's end to be laid on the table
};

LAPIDARY_ENUM_NAMES(ItemStage, {ItemStage::Flying, "Flying"}, {ItemStage::Resting, "Resting"},
                    {ItemStage::BeltEntry, "BeltEntry"}, {ItemStage::BeltMiddle, "BeltMiddle"},
                    {ItemStage::BeltExit, "BeltExit"})
