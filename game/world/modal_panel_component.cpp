#include "game/world/modal_panel_component.h"

host::InstanceSet<ModalPanelComponent> ModalPanelComponent::Hashset;

void ModalPanelComponent::OnEnable() {
    Hashset.Add(this);
}

void ModalPanelComponent::OnDisable() {
    Hashset.Remove(this);
}

LAPIDARY_REGISTER_COMPONENT(ModalPanelComponent, "ModalPanelComponent")
