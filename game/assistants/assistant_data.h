#pragma once
#include <vector>

#include "framework/data/item_type.h"
#include "game/world/carried_stack.h"
#include "game/world/character_component.h"
#include "game/world/item_component.h"
#include "host/scene/node_ref.h"

class PlaceComponent;
class TableComponent;

// One hired assistant while the game runs. Posts hold these by shared pointer, so that a
// routine bound to an assistant still finds it after a later hire has grown the post's list.
// Nothing here is saved: stage, load and choices start afresh at every launch.
struct AssistantData {
    host::NodeRef Transform;
    host::ComponentRef<CharacterComponent> Component;
    // The step of the kind's stage machine, as a number (what reports show); each assistant
    // system names its steps in its own Stage enumeration.
    int AssistantStage = 0;
    host::NodeRef Target;
    ::ItemType ItemType = ::ItemType::None;  // the loader's material on this trip
    CarriedStack Items;                      // bottom first
    int PlaceIndex = 0;                      // the loader's slot, and its source in Places
    // The loader's source for every slot of its table, in slot order; empty where the scene
    // has no source of the slot's kind.
    std::vector<host::ComponentRef<PlaceComponent>> Places;
    host::ComponentRef<TableComponent> Table;  // the seller's table on this trip
    float Timer = 0;  // the assembler's work so far; a float, as the ticks add up in one

    template <class Stage>
    Stage StageOf() const {
        return static_cast<Stage>(AssistantStage);
    }
    template <class Stage>
    void SetStage(Stage stage) {
        AssistantStage = static_cast<int>(stage);
    }
};
