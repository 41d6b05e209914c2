/*
 * Registers a desk while it is enabled and shows it open or closed. Start replays the loaded flag
 * through SetStatus so that look and flag agree.
 */
#include "game/sales/cashbox_component.h"

#include "game/sales/people_queue_check_signal.h"
#include "host/app/engine.h"
#include "host/scene/node.h"

host::InstanceSet<CashboxComponent>& CashboxComponent::Hashset(host::Engine& engine) {
    return engine.GetContext().Get<host::InstanceSet<CashboxComponent>>();
}

void CashboxComponent::OnEnable() {
    Hashset(GetEngine()).Add(this);
}

void CashboxComponent::OnDisable() {
    Hashset(GetEngine()).Remove(this);
}

void CashboxComponent::Start() {
    SetStatus(isOpen);
}

void CashboxComponent::SetStatus(bool status) {
    isOpen = status;
    ShowLook(status, visualZone, unlockZone);
}

// Separate from SetStatus, so a desk that is already open at Start does not ask for a queue check
// here.
void CashboxComponent::Opened(host::Engine& engine) {
    engine.Signals().Get<PeopleQueueCheckSignal>().Dispatch(true);
}

LAPIDARY_REGISTER_COMPONENT(CashboxComponent, "CashboxComponent")
