#include "game/production/conveyor_component.h"

host::InstanceSet<ConveyorComponent> ConveyorComponent::Hashset;

void ConveyorComponent::OnEnable() {
    Hashset.Add(this);
}

void ConveyorComponent::OnDisable() {
    Hashset.Remove(this);
}

LAPIDARY_REGISTER_COMPONENT(ConveyorComponent, "ConveyorComponent")
