#include "game/sales/cashbox_component.h"

#include "game/sales/people_queue_check_signal.h"
#include "host/app/engine.h"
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
    ShowLook(status, visualZone, unlockZone);
}

void CashboxComponent::Opened(host::Engine& engine) {
    engine.Signals().Get<PeopleQueueCheckSignal>().Dispatch(true);
}

LAPIDARY_REGISTER_COMPONENT(CashboxComponent, "CashboxComponent")
