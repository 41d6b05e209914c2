/*
 * Keeps the enabled conveyors of an engine in one shared set, joined on enable and left on
 * disable, for ConveyorWorkSystem to walk.
 */
#include "game/production/conveyor_component.h"

#include "host/app/engine.h"

host::InstanceSet<ConveyorComponent>& ConveyorComponent::Hashset(host::Engine& engine) {
    return engine.GetContext().Get<host::InstanceSet<ConveyorComponent>>();
}

void ConveyorComponent::OnEnable() {
    Hashset(GetEngine()).Add(this);
}

void ConveyorComponent::OnDisable() {
    Hashset(GetEngine()).Remove(this);
}

LAPIDARY_REGISTER_COMPONENT(ConveyorComponent, "ConveyorComponent")
