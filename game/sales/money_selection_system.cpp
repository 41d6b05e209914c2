/*
 * Passes the money on a desk to the player one item at a time while a volume tagged moneyTag is
 * occupied. Entering stores the desk and drops the wait left from the last one; staying calls
 * MoneySelection when nextUpdate is due. Staying works on the stored desk, not on the volume it is
 * given, so an enter has to come first.
 */
#include "game/sales/money_selection_system.h"

#include "game/sales/money_layout.h"
#include "game/sales/money_pick_up.h"
#include "host/app/engine.h"

void MoneySelectionSystem::OnInit() {
    const host::ComponentRef<MoneySelectionSystem> self(this);
    zones.Subscribe(
        *game,
        [self](host::Node& other) {
            if (MoneySelectionSystem* system = self.Get()) {
                system->TriggerEnterCheck(other);
            }
        },
        [self](host::Node& other) {
            if (MoneySelectionSystem* system = self.Get()) {
                system->TriggerStayCheck(other);
            }
        },
        nullptr);
}

void MoneySelectionSystem::TriggerEnterCheck(host::Node& other) {
    if (!other.CompareTag(moneyTag)) {
        return;
    }
    cashboxComponent = other.GetComponentInParent<CashboxComponent>();
    nextUpdate = 0;
}

void MoneySelectionSystem::TriggerStayCheck(host::Node& other) {
    if (!other.CompareTag(moneyTag)) {
        return;
    }
    if (GetEngine().Time().Due(nextUpdate)) {
        MoneySelection();
    }
}

void MoneySelectionSystem::MoneySelection() {
    CashboxComponent* desk = cashboxComponent.Get();
    host::Node* taker = game->player.Get();
    if (desk == nullptr || taker == nullptr || desk->MoneyList().empty()) {
        return;
    }
    // The worth callback may hold this, because TakeTop calls it only while the owner lives;
    // moneyPack is read on landing, not at take-off.
    MoneyPickUp::TakeTop(desk->MoneyList(), *taker, *this, takeTime, takeScale,
                         [this] { return game->moneyPack; });
    nextUpdate =
        GetEngine().Time().time + MoneyLayout::PickUpInterval(cooldown, desk->GetMoneyCount());
}

LAPIDARY_REGISTER_COMPONENT(MoneySelectionSystem, "MoneySelectionSystem")
