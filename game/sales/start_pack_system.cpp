/*
 * Fills the registered packs with money items at start, then passes them to the player one at a
 * time while trigger events report contact with a tagged pack. Entering arms a take, a stay event
 * at or past the due time performs it and arms the next, and leaving disarms. The count of items
 * taken is saved, and the following launch lays that many fewer.
 */
#include "game/sales/start_pack_system.h"

#include "framework/bootstrap/bootstrap.h"
#include "framework/utilities/math_extensions.h"
#include "game/sales/money_layout.h"
#include "game/sales/money_pick_up.h"
#include "game/world/extensions.h"
#include "host/app/engine.h"
#include "host/tween/tween_engine.h"

namespace {

// A pack that is gone, or destroyed this frame and only waiting to be freed.
StartPackComponent* LivePack(const host::ComponentRef<StartPackComponent>& pack) {
    StartPackComponent* found = pack.Get();
    return found != nullptr && !found->GetNode().IsDestroyed() ? found : nullptr;
}

}  // namespace

void StartPackSystem::OnInit() {
    // The handlers hold a ref instead of `this`, so an event that comes after the system is gone
    // finds null and does nothing.
    const host::ComponentRef<StartPackSystem> self(this);
    zones.Subscribe(
        *game,
        [self](host::Node& other) {
            if (StartPackSystem* system = self.Get()) {
                system->TriggerEnterCheck(other);
            }
        },
        [self](host::Node& other) {
            if (StartPackSystem* system = self.Get()) {
                system->TriggerStayCheck(other);
            }
        },
        [self](host::Node& other) {
            if (StartPackSystem* system = self.Get()) {
                system->TriggerExitCheck(other);
            }
        });
    game->moneyPack = oneMoneyPack;
    // More taken than a full pack holds is no count this scene could have saved.
    if (player != nullptr && player->startPack > startMoney && startMoney >= 0) {
        // Clamped before any pack is filled: 70 taken out of 50 becomes 50, and MoneyCreate then
        // lays nothing.
        player->startPack = startMoney;
        player->ReportOutOfRange("startPack");
        Ravlo::Bootstrap::Of(GetEngine()).SaveGame();
    }
    for (StartPackComponent* pack : StartPackComponent::Hashset(GetEngine()).Snapshot()) {
        MoneyCreate(*pack);
    }
}

void StartPackSystem::MoneyCreate(StartPackComponent& pack) {
    host::Engine& engine = GetEngine();
    const ResourceData* money = MoneyLayout::MoneyResource(*game);
    // What is left to lay: 50 items with 12 already taken gives 38. Each pack passed in gets this
    // full number.
    const int count = startMoney - (player != nullptr ? player->startPack : 0);
    for (int i = 0; i < count && money != nullptr && money->Prefab; ++i) {
        const host::Instantiated made = engine.TryInstantiate(money->Prefab);
        if (!made) {
            break;
        }
        host::Node& node = *made;
        ItemComponent* item = node.GetComponent<ItemComponent>();
        if (item == nullptr) {
            engine.Fail("the money template '" + money->Prefab.Name() + "' has no ItemComponent");
            engine.Destroy(node);
            break;
        }
        // NextPoint picks the spot from the items already in the list, so this one joins the list
        // only after it has its parent.
        node.SetParent(
            &MoneyLayout::NextPoint(pack.MoneyPointList(), pack.MoneyList(), pack.GetNode()), true);
        const host::NodeRef laid = node;
        Extensions::MoveItem(*item, 0, layTime, 1, 1)->OnComplete([laid] {
            if (host::Node* target = laid.Get()) {
                target->GetScene().GetEngine().Tweens().Kill(*target);
            }
        });
        pack.MoneyList().push_back(item);
    }
    // Nothing left to lay, or no item could be made: the pack goes, and the tutorial's first step
    // ends once it finds no pack.
    if (pack.MoneyList().empty()) {
        engine.Destroy(pack.GetNode());
    }
}

void StartPackSystem::TriggerEnterCheck(host::Node& other) {
    if (!other.CompareTag(packTag)) {
        return;
    }
    component = other.GetComponent<StartPackComponent>();
    // Without a cooldown here, the first take waits only for whatever due time an earlier one
    // left.
    CheckSelection(false);
}

void StartPackSystem::TriggerStayCheck(host::Node& other) {
    if (!other.CompareTag(packTag)) {
        return;
    }
    if (isSelection && GetEngine().Time().Due(nextUpdate)) {
        MoneySelection();
    }
}

void StartPackSystem::TriggerExitCheck(host::Node& other) {
    if (!other.CompareTag(packTag)) {
        return;
    }
    isSelection = false;
}

void StartPackSystem::CheckSelection(bool isCooldown) {
    StartPackComponent* pack = LivePack(component);
    if (pack == nullptr) {
        return;
    }
    if (pack->MoneyList().empty()) {
        GetEngine().Destroy(pack->GetNode());
        return;
    }
    if (isCooldown) {
        nextUpdate =
            GetEngine().Time().time + MoneyLayout::PickUpInterval(cooldown, pack->GetMoneyCount());
    }
    isSelection = true;
}

void StartPackSystem::MoneySelection() {
    // Disarmed first, so that each early return leaves it so. CheckSelection(true) arms it again
    // only while the pack still lives and holds money.
    isSelection = false;
    StartPackComponent* pack = LivePack(component);
    host::Node* taker = game->player.Get();
    if (pack == nullptr || taker == nullptr || pack->MoneyList().empty()) {
        return;
    }
    MoneyPickUp::TakeTop(
        pack->MoneyList(), *taker, *this, takeTime, takeScale, [this] { return oneMoneyPack; },
        [this] {
            if (player != nullptr) {
                player->startPack = Ravlo::MathExtensions::SaturatingAdd(player->startPack, 1);
            }
            Ravlo::Bootstrap::Of(GetEngine()).SaveGame();
        });
    CheckSelection(true);
}

LAPIDARY_REGISTER_COMPONENT(StartPackSystem, "StartPackSystem")
