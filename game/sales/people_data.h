#pragma once
#include "framework/data/item_type.h"
#include "game/world/carried_stack.h"
#include "game/world/character_component.h"
#include "host/scene/node_ref.h"

// A customer's stage: the number is what the record has always held.
enum class CustomerStage : int {
    Arriving = -1,  // walking up, not yet in a queue slot: not to be served
    Queued = 0,     // has reached a slot at least once
};

// One customer, from its arrival at a spawn point until it has walked out. Desks hold these
// by shared pointer, so that a served customer stays the same record while it moves from
// the queue to the leavers and while a payment is bound to it.
struct PeopleData {
    host::NodeRef Transform;
    host::ComponentRef<CharacterComponent> Component;
    CustomerStage PeopleStage = CustomerStage::Arriving;
    host::NodeRef Target;                    // unused for customers
    ::ItemType ItemType = ::ItemType::None;  // the wanted kind, fixed at creation
    CarriedStack Items;                      // the jewelry received, last on top
};
