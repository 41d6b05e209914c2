#include "game/sales/start_pack_component.h"

host::InstanceSet<StartPackComponent> StartPackComponent::Hashset;

void StartPackComponent::OnEnable() {
    Hashset.Add(this);
}

void StartPackComponent::OnDisable() {
    Hashset.Remove(this);
}

LAPIDARY_REGISTER_COMPONENT(StartPackComponent, "StartPackComponent")
