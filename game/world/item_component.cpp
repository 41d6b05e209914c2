#include "game/world/item_component.h"

host::InstanceSet<ItemComponent> ItemComponent::Hashset;

LAPIDARY_REGISTER_COMPONENT(ItemComponent, "ItemComponent")
