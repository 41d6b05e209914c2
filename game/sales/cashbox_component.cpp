#include "sales/cashbox_component.h"

#include "host/scene/node.h"

host::InstanceSet<CashboxComponent> CashboxComponent::Hashset;

void CashboxComponent::OnEnable() {
    Hashset.Add(this);
}

void CashboxComponent::OnDisable() {
    Hashset.Remove(this);
}

void CashboxComponent::Start() {
    SetStatus(isOpen);
}

void CashboxComponent::SetStatus(bool status) {
    isOpen = status;
    if (host::Node* visual = visualZone.Get()) {
        visual->SetActive(status);
    }
    if (host::Node* zone = unlockZone.Get()) {
        zone->SetActive(!status);
    }
}

LAPIDARY_REGISTER_COMPONENT(CashboxComponent, "CashboxComponent")
