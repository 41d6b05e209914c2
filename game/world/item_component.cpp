/*
 * Fetches the set that items join when enabled and leave when disabled from the engine's context.
 */
#include "game/world/item_component.h"

#include "host/app/engine.h"

host::InstanceSet<ItemComponent>& ItemComponent::Hashset(host::Engine& engine) {
    return engine.GetContext().Get<host::InstanceSet<ItemComponent>>();
}

LAPIDARY_REGISTER_COMPONENT(ItemComponent, "ItemComponent")
