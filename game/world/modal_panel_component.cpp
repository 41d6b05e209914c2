/*
 * Keeps the set of enabled modal panels in the engine's context, adding on enable and removing on
 * disable, so that a count above zero means one is up.
 */
#include "game/world/modal_panel_component.h"

#include "host/app/engine.h"

host::InstanceSet<ModalPanelComponent>& ModalPanelComponent::Hashset(host::Engine& engine) {
    return engine.GetContext().Get<host::InstanceSet<ModalPanelComponent>>();
}

void ModalPanelComponent::OnEnable() {
    Hashset(GetEngine()).Add(this);
}

void ModalPanelComponent::OnDisable() {
    Hashset(GetEngine()).Remove(this);
}

LAPIDARY_REGISTER_COMPONENT(ModalPanelComponent, "ModalPanelComponent")
