#include "sales/money_selection_system.h"

#include "host/app/engine.h"
#include "host/tween/tween_engine.h"
#include "sales/money_layout.h"
#include "world/extensions.h"
#include "world/resource_change_signal.h"
#include "world/sound_signal.h"
#include "world/vibration_signal.h"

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
    if (nextUpdate <= GetEngine().Time().time) {
        MoneySelection();
    }
}

void MoneySelectionSystem::MoneySelection() {
    CashboxComponent* desk = cashboxComponent.Get();
    host::Node* taker = game->player.Get();
    if (desk == nullptr || taker == nullptr || desk->MoneyList().empty()) {
        return;
    }
    host::Engine& engine = GetEngine();
    const host::ComponentRef<ItemComponent> taken = desk->MoneyList().back();
    desk->MoneyList().pop_back();
    if (ItemComponent* item = taken.Get()) {
        // An item still landing stops there: its landing would fight the flight to the
        // player, and the landing's end would stop that flight and lose the money.
        engine.Tweens().Kill(item->GetNode());
        item->GetNode().SetParent(taker, true);
        const host::ComponentRef<MoneySelectionSystem> self(this);
        const host::NodeRef flying = item->GetNode();
        Extensions::MoveItem(*item, 5, takeTime, 1, takeScale)->OnComplete([self, flying] {
            MoneySelectionSystem* system = self.Get();
            if (system == nullptr) {
                return;
            }
            host::Engine& owner = system->GetEngine();
            if (host::Node* node = flying.Get()) {
                owner.Destroy(*node);
            }
            owner.Signals().Get<ResourceChangeSignal>().Dispatch(ResourceType::Money,
                                                                 system->game->moneyPack);
            owner.Signals().Get<VibrationSignal>().Dispatch(host::HapticKind::LightImpact);
            owner.Signals().Get<SoundSignal>().Dispatch(host::SoundKind::CoinCollect);
        });
    }
    nextUpdate = engine.Time().time + MoneyLayout::PickUpInterval(cooldown, desk->GetMoneyCount());
}

LAPIDARY_REGISTER_COMPONENT(MoneySelectionSystem, "MoneySelectionSystem")
