/*
 * Keeps each pack in its engine's instance set from enable to disable, which is where the systems
 * that need packs find them.
 */
#include "game/sales/start_pack_component.h"

#include "host/app/engine.h"

host::InstanceSet<StartPackComponent>& StartPackComponent::Hashset(host::Engine& engine) {
    return engine.GetContext().Get<host::InstanceSet<StartPackComponent>>();
}

void StartPackComponent::OnEnable() {
    Hashset(GetEngine()).Add(this);
}

void StartPackComponent::OnDisable() {
    Hashset(GetEngine()).Remove(this);
}

LAPIDARY_REGISTER_COMPONENT(StartPackComponent, "StartPackComponent")
