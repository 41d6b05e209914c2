/*
 * Sells carried pieces one at a time to the customer at the front of a desk's queue. Entering a
 * tagged zone picks the desk, and a stay call past the cooldown lets CheckSale arm isSelling and
 * SellItem use it up in the same call. SellItem gives the piece to the customer first and then
 * starts its flight; when that ends, Payment lays the money, moves the customer to the exit list
 * and asks for a queue check. Steps that run later test their references again, since the desk,
 * the piece or this system may be gone by then.
 */
#include "game/sales/cashbox_work_system.h"

#include <algorithm>

#include "game/sales/money_layout.h"
#include "game/sales/people_queue_check_signal.h"
#include "game/world/carried_stack.h"
#include "game/world/extensions.h"
#include "game/world/sound_signal.h"
#include "host/app/engine.h"
#include "host/routines/routine_scheduler.h"
#include "host/tween/tween_engine.h"
#include "host/ui/ui_label.h"

void CashboxWorkSystem::OnInit() {
    const host::ComponentRef<CashboxWorkSystem> self(this);
    // The handlers hold a component reference instead of a bare this, so a call after the system
    // is gone does nothing.
    zones.Subscribe(
        *game,
        [self](host::Node& other) {
            if (CashboxWorkSystem* system = self.Get()) {
                system->TriggerEnterCheck(other);
            }
        },
        [self](host::Node& other) {
            if (CashboxWorkSystem* system = self.Get()) {
                system->TriggerStayCheck(other);
            }
        },
        [self](host::Node& other) {
            if (CashboxWorkSystem* system = self.Get()) {
                system->TriggerExitCheck(other);
            }
        });
    host::Engine& engine = GetEngine();
    engine.SetReportSection("deskMoney", [&engine] {
        host::Json desks = host::Json::object();
        for (CashboxComponent* desk : CashboxComponent::Hashset(engine).Snapshot()) {
            // Keyed by node name, so desks need distinct names; of two that share one, only the
            // later count stays.
            desks[desk->GetNode().Name()] = desk->GetMoneyCount();
        }
        return desks;
    });
}

void CashboxWorkSystem::TriggerEnterCheck(host::Node& other) {
    if (!other.CompareTag(cashboxTag)) {
        return;
    }
    // Stays set after the exit, which only clears isSelling. A tagged node without the component
    // gives null, and CheckSale then stops.
    component = other.GetComponent<CashboxComponent>();
}

void CashboxWorkSystem::TriggerStayCheck(host::Node& other) {
    if (!other.CompareTag(cashboxTag)) {
        return;
    }
    if (!GetEngine().Time().Due(nextUpdate)) {
        return;
    }
    CheckSale();
    if (isSelling) {
        SellItem();
    }
}

void CashboxWorkSystem::TriggerExitCheck(host::Node& other) {
    if (!other.CompareTag(cashboxTag)) {
        return;
    }
    isSelling = false;
}

int CashboxWorkSystem::WantedIndex(ItemType wanted) const {
    // Counts from Count down to 1 and reads i - 1, so the unsigned index never drops below zero.
    // With matches at 0 and 2 of three pieces the result is 2.
    for (std::size_t i = static_cast<std::size_t>(game->itemList.Count()); i > 0; --i) {
        const ItemComponent* item = game->itemList.At(i - 1);
        if (item != nullptr && item->GetItemType() == wanted) {
            return static_cast<int>(i - 1);
        }
    }
    return -1;
}

void CashboxWorkSystem::CheckSale() {
    CashboxComponent* desk = component.Get();
    if (desk == nullptr || game->itemList.Empty() || desk->PeopleList().empty()) {
        return;
    }
    const PeopleData& front = *desk->PeopleList().front();
    // A customer still walking up cannot buy, and one already holding a piece has been served and
    // is only waiting to pay and leave.
    if (front.PeopleStage == CustomerStage::Arriving || !front.Items.Empty()) {
        return;
    }
    if (WantedIndex(front.ItemType) < 0) {
        return;
    }
    isSelling = true;
    // The cooldown starts only when a sale is armed, so a stay call that finds nothing to sell
    // leaves the next one free to try at once.
    nextUpdate = GetEngine().Time().time + cooldown;
}

void CashboxWorkSystem::SellItem() {
    // Cleared before the checks, so a sale that stops early does not stay armed.
    isSelling = false;
    const int n = game->itemList.Count();
    CashboxComponent* desk = component.Get();
    CharacterComponent* seller = game->playerComponent.Get();
    if (desk == nullptr || seller == nullptr || desk->PeopleList().empty()) {
        return;
    }
    // A shared copy keeps the customer's data alive through the flight and the payment, whatever
    // happens to the queue.
    const std::shared_ptr<PeopleData> customer = desk->PeopleList().front();
    const int index = WantedIndex(customer->ItemType);
    CharacterComponent* buyer = customer->Component.Get();
    host::Node* sellerBase = seller->StackPoint();
    if (index < 0 || buyer == nullptr || sellerBase == nullptr) {
        return;
    }
    host::Node& buyerBase =
        buyer->StackPoint() != nullptr ? *buyer->StackPoint() : buyer->GetNode();
    // Taken before the Push below, so it is the top of the stack without the new piece.
    host::Node& destination = customer->Items.TopPoint(buyerBase);
    const host::ComponentRef<ItemComponent> taken =
        game->itemList.Take(*sellerBase, static_cast<std::size_t>(index), destination, n);
    ItemComponent* item = taken.Get();
    if (item == nullptr) {
        return;
    }
    // Pushed before the flight starts, so CheckSale already sees the customer as served while the
    // piece is in the air.
    customer->Items.Push(buyerBase, *item);
    ++desk->jewelrySold;

    const int price = item->GetJewelryPrice();
    // The label shows price times moneyPack, while Payment lays price items: a price of 3 with a
    // pack of 10 reads "+$30" and lays 3.
    ShowCost(buyer->GetNode().Position(), price * game->moneyPack);
    Extensions::BubbleUIUpdate(BubbleUIType::People, buyer->WishNode(), ItemType::None, 0);

    // Copied now because the callback must not rely on the piece still existing.
    const ItemType type = item->GetItemType();
    const host::NodeRef startPoint = buyerBase;
    const host::ComponentRef<CashboxComponent> soldAt(desk);
    const host::ComponentRef<CashboxWorkSystem> self(this);
    const host::NodeRef flying = item->GetNode();
    Extensions::MoveItem(*item, customer->Items.Count(), PieceFlightTime(), 1, 1)
        ->OnComplete([self, flying, type, startPoint, soldAt, price, customer] {
            CashboxWorkSystem* system = self.Get();
            if (system == nullptr) {
                return;
            }
            host::Engine& engine = system->GetEngine();
            if (host::Node* node = flying.Get()) {
                engine.Tweens().Kill(*node);
            }
            // Without a player only the bubble is skipped; the sound and the payment still follow.
            if (CharacterComponent* player = system->game->playerComponent.Get()) {
                host::Node* anchor = player->AnchorPoint();
                Extensions::BubbleUIUpdate(
                    BubbleUIType::Player, anchor != nullptr ? *anchor : player->GetNode(), type, 0);
            }
            engine.Signals().Get<SoundSignal>().Dispatch(SoundKind::Sale);
            engine.Routines().Start(*system, system->Payment(soldAt, startPoint, price, customer));
        });
}

void CashboxWorkSystem::ShowCost(glm::vec3 where, int amount) {
    // The label is optional: with no template, or when none could be made, the sale goes on
    // without it.
    if (!jewelryCost) {
        return;
    }
    host::Engine& engine = GetEngine();
    const host::Instantiated made =
        engine.TryInstantiate(jewelryCost, where, glm::quat(1, 0, 0, 0));
    if (!made) {
        return;
    }
    host::Node& label = *made;
    if (host::UiLabel* text = label.GetComponentInChildren<host::UiLabel>(true)) {
        text->text = "+$" + std::to_string(amount);
    }
    engine.Destroy(label, labelLife);
}

host::Routine CashboxWorkSystem::Payment(host::ComponentRef<CashboxComponent> desk,
                                         host::NodeRef startPoint, int number,
                                         std::shared_ptr<PeopleData> customer) {
    // Four items come 0.25 seconds apart. The test avoids a division by zero; with a price of 0
    // the loop is skipped and the customer leaves at once.
    const float step = number > 0 ? 1.0f / static_cast<float>(number) : 0.0f;
    for (int i = 0; i < number; ++i) {
        // Looked up again on each pass, as the desk may have gone during the wait. The routine
        // then ends without moving the customer.
        CashboxComponent* box = desk.Get();
        if (box == nullptr) {
            co_return;
        }
        LayMoney(*box, startPoint);
        co_await host::Wait(step);
    }
    CashboxComponent* box = desk.Get();
    if (box == nullptr) {
        co_return;
    }
    // Must come before the dispatch, so that the queue check finds the paid customer already out
    // of the queue.
    Leave(*box, customer);
    GetEngine().Signals().Get<PeopleQueueCheckSignal>().Dispatch(true);
}

void CashboxWorkSystem::LayMoney(CashboxComponent& desk, const host::NodeRef& startPoint) {
    MoneyLayout::Lay(GetEngine(), *game, desk, startPoint, MoneyFlightTime());
}

void CashboxWorkSystem::Leave(CashboxComponent& desk, const std::shared_ptr<PeopleData>& customer) {
    CashboxComponent::Customers& queue = desk.PeopleList();
    // Searched by pointer instead of taking the front, so the right customer leaves even if the
    // order has changed. One no longer queued is not added to the exit list a second time.
    const auto found = std::find(queue.begin(), queue.end(), customer);
    if (found == queue.end()) {
        return;
    }
    queue.erase(found);
    desk.PeopleExitList().push_back(customer);
}

LAPIDARY_REGISTER_COMPONENT(CashboxWorkSystem, "CashboxWorkSystem")
