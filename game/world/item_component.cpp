#include "world/item_component.h"

LAPIDARY_REGISTER_COMPONENT(ItemComponent, "ItemComponent")
