/*
 * Steps a seller through a stage machine: face the desk, serve from the hands, and, when no
 * carried piece suits the front customer, fetch one from a table and return to serving. A sale
 * outlives the step that starts it. SellItem moves the piece onto the customer's stack and starts
 * its flight, the landing starts Payment, and Payment lays the money and then moves the customer
 * from the desk's queue to its exit list. In between, the served customer still heads the queue,
 * and the piece on its stack is what keeps Servable from offering it again.
 */
#include "game/assistants/assistant_seller_system.h"

#include <algorithm>
#include <glm/glm.hpp>

#include "game/production/item_flight.h"
#include "game/production/table_component.h"
#include "game/sales/money_layout.h"
#include "game/sales/people_queue_check_signal.h"
#include "game/world/carried_stack.h"
#include "game/world/extensions.h"
#include "host/app/engine.h"
#include "host/scene/node.h"
#include "host/tween/tween_engine.h"

void AssistantSellerSystem::OnInit() {
    host::Engine& engine = GetEngine();
    engine.SetReportSection("sales", [&engine] {
        host::Json desks = host::Json::object();
        for (const CashboxComponent* desk : CashboxComponent::Hashset(engine).Snapshot()) {
            desks[desk->GetNode().Name()] = desk->jewelrySold;
        }
        return desks;
    });
}

void AssistantSellerSystem::StageUpdate(AssistantComponent& post, AssistantData& assistant) {
    CashboxComponent* desk = post.CashboxComponent();
    if (desk == nullptr) {
        return;
    }
    const host::Node* queuePoint = desk->QueuePoint();
    switch (assistant.StageOf<Stage>()) {
        case Stage::FaceDesk:
            if (queuePoint != nullptr) {
                Face(assistant, queuePoint->Position());
            }
            assistant.SetStage(Stage::Serve);
            break;
        case Stage::Serve: {
            // Empty hands lead to ChooseTable even with nobody waiting; that stage then holds the
            // seller until a servable customer shows which kind to fetch.
            if (assistant.Items.Empty()) {
                assistant.SetStage(Stage::ChooseTable);
                break;
            }
            const PeopleData* front = Servable(*desk);
            if (front == nullptr) {
                break;
            }
            for (std::size_t i = 0; i < static_cast<std::size_t>(assistant.Items.Count()); ++i) {
                const ItemComponent* piece = assistant.Items.At(i);
                if (piece != nullptr && piece->GetItemType() == front->ItemType) {
                    // The stage stays Serve, so the remaining pieces are tried on the next
                    // customer once Payment has cleared this one from the front.
                    SellItem(*desk, assistant, i);
                    return;
                }
            }
            // Pieces of other kinds stay on the stack during the trip; the wanted one is added to
            // them.
            assistant.SetStage(Stage::ChooseTable);
            break;
        }
        case Stage::ChooseTable: {
            const PeopleData* front = Servable(*desk);
            const host::Node* node = assistant.Transform.Get();
            if (front == nullptr || node == nullptr) {
                break;
            }
            TableComponent* table = ChooseTable(front->ItemType, node->Position());
            // ChooseTable goes by kind and distance, not by stock, so while the nearest table's
            // pile is empty the seller stays at the desk and asks again on the next tick.
            if (table == nullptr || table->JewelryList().empty()) {
                break;
            }
            SetStoppingDistance(assistant);
            assistant.Target = table->AssistantPoint();
            // Kept apart from Target, which is turned to the home point once the piece is taken;
            // TakePiece reads the table from here.
            assistant.Table = table;
            assistant.SetStage(Stage::WalkToTable);
            break;
        }
        case Stage::WalkToTable: {
            const bool carrying = !assistant.Items.Empty();
            // With an assistantSpeed of 3, a seller still holding pieces walks at 3 / 1.5 = 2.
            const float speed = carrying ? AssistantSpeed() / carryingPace : AssistantSpeed();
            if (WalkStep(assistant, speed, carrying ? CharacterPose::TakeRun : CharacterPose::Run,
                         CharacterPose::None, 0, assistant.Target.Get())) {
                assistant.SetStage(Stage::TakePiece);
            }
            break;
        }
        case Stage::TakePiece: {
            // TakePiece returns no result, so a grown stack is the sign of success. Otherwise the
            // seller waits at the table and tries again each tick.
            const int before = assistant.Items.Count();
            TakePiece(assistant);
            if (assistant.Items.Count() > before) {
                assistant.Target = post.HomePoint();
                assistant.SetStage(Stage::WalkHome);
            }
            break;
        }
        // WalkStep turns the seller to the queue point on arrival, so the trip ends in Serve
        // without passing through FaceDesk again.
        case Stage::WalkHome:
            if (WalkStep(assistant, AssistantSpeed() / carryingPace, CharacterPose::TakeRun,
                         CharacterPose::Take, 0, queuePoint)) {
                assistant.SetStage(Stage::Serve);
            }
            break;
        default:
            break;
    }
}

PeopleData* AssistantSellerSystem::Servable(CashboxComponent& desk) {
    if (desk.PeopleList().empty()) {
        return nullptr;
    }
    PeopleData* front = desk.PeopleList().front().get();
    // A non-empty stack marks a customer already served, whose piece is still flying or whose
    // money is still being laid.
    if (front == nullptr || front->PeopleStage == CustomerStage::Arriving ||
        !front->Items.Empty() || front->Component.Get() == nullptr) {
        return nullptr;
    }
    return front;
}

TableComponent* AssistantSellerSystem::ChooseTable(ItemType kind, glm::vec3 from) const {
    TableComponent* nearest = nullptr;
    float best = 0;
    for (TableComponent* table : TableComponent::Hashset(GetEngine()).Snapshot()) {
        const host::Node* point = table->AssistantPoint();
        if (table->GetTableType() != kind || point == nullptr) {
            continue;
        }
        const float distance = glm::distance(point->Position(), from);
        // The strict comparison keeps the first of equally near tables: at distances 4, 2.5 and
        // 2.5 the second one wins. The null test comes first because best means nothing until a
        // table has been found.
        if (nearest == nullptr || distance < best) {
            nearest = table;
            best = distance;
        }
    }
    return nearest;
}

void AssistantSellerSystem::TakePiece(AssistantData& assistant) {
    TableComponent* table = assistant.Table.Get();
    if (table == nullptr || table->JewelryList().empty()) {
        return;
    }
    ItemComponent* top = table->JewelryList().back().Get();
    if (top == nullptr) {
        table->JewelryList().pop_back();  // a piece that vanished no longer blocks the pile
        return;
    }
    if (top->GetItemStage() == ItemStage::Flying) {
        return;  // still landing
    }
    // Off the pile before it joins the stack, so the piece is never listed in both.
    table->JewelryList().pop_back();
    const int count = Carry(assistant, *top);
    ItemFlight::Fly(*top, count, pieceFlightTime, 1, 1, [flying = top->GetNode().Ref()] {
        if (host::Node* node = flying.Get()) {
            ItemFlight::StopTweens(*node);
        }
    });
    Pose(assistant, CharacterPose::Take, 0);
}

void AssistantSellerSystem::SellItem(CashboxComponent& desk, AssistantData& assistant,
                                     std::size_t index) {
    // Needs a non-empty queue, which Servable has checked in the same step. The shared pointer is
    // handed on to the flight's callback and to Payment, so the record lives until the payment
    // ends, even if it leaves the queue earlier.
    const std::shared_ptr<PeopleData> customer = desk.PeopleList().front();
    CharacterComponent* buyer = customer->Component.Get();
    CharacterComponent* seller = assistant.Component.Get();
    host::Node* sellerBase = seller != nullptr ? seller->StackPoint() : nullptr;
    // Checked before anything moves: on this return the piece is still in the seller's hands and
    // the sale is tried again next tick.
    if (buyer == nullptr || sellerBase == nullptr) {
        return;
    }
    host::Node& buyerBase =
        buyer->StackPoint() != nullptr ? *buyer->StackPoint() : buyer->GetNode();
    host::Node& destination = customer->Items.TopPoint(buyerBase);
    const int n = assistant.Items.Count();
    const host::ComponentRef<ItemComponent> taken =
        assistant.Items.Take(*sellerBase, index, destination, n);
    ItemComponent* piece = taken.Get();
    if (piece == nullptr) {
        return;
    }
    customer->Items.Push(buyerBase, *piece);
    // Counted at the hand-over, before the flight and the payment, so the report can be ahead of
    // the money on the desk.
    ++desk.jewelrySold;
    Pose(assistant, assistant.Items.Empty() ? CharacterPose::None : CharacterPose::Take, 0);

    // The callback runs when the flight is over, when the piece, the customer's node, the desk or
    // this system may be gone. It therefore gets the price as a plain number and the others as
    // refs that it tests before use.
    const int price = piece->GetJewelryPrice();
    const host::NodeRef startPoint = buyerBase;
    const host::NodeRef wish = buyer->WishNode().Ref();
    const host::ComponentRef<CashboxComponent> soldAt(&desk);
    const host::ComponentRef<AssistantSellerSystem> self(this);
    ItemFlight::Fly(
        *piece, customer->Items.Count(), pieceFlightTime, 1, 1,
        [self, flying = piece->GetNode().Ref(), wish, startPoint, soldAt, price, customer] {
            if (host::Node* node = flying.Get()) {
                ItemFlight::StopTweens(*node);
            }
            if (host::Node* anchor = wish.Get()) {
                Extensions::BubbleUIUpdate(BubbleUIType::People, *anchor, ItemType::None, 0);
            }
            if (AssistantSellerSystem* system = self.Get()) {
                system->GetEngine().Routines().Start(
                    *system, system->Payment(soldAt, startPoint, price, customer));
            }
        });
}

host::Routine AssistantSellerSystem::Payment(host::ComponentRef<CashboxComponent> component,
                                             host::NodeRef startPoint, int number,
                                             std::shared_ptr<PeopleData> customer) {
    // The pause shrinks as the price grows: a price of 4 lays one item every 0.25 s, a price of 20
    // one every 0.05 s. A price of 0 skips the loop, and the customer leaves at once.
    const float step = number > 0 ? paymentTime / static_cast<float>(number) : 0.0f;
    for (int i = 0; i < number; ++i) {
        // Looked up again after every wait, since the desk can vanish while the routine is
        // suspended.
        CashboxComponent* desk = component.Get();
        if (desk == nullptr) {
            co_return;
        }
        LayMoney(*desk, startPoint);
        co_await host::Wait(step);
    }
    CashboxComponent* desk = component.Get();
    if (desk == nullptr) {
        co_return;
    }
    CashboxComponent::Customers& queue = desk->PeopleList();
    // Searched for by identity, as the queue may have changed during the waits. A customer no
    // longer in it is not added to the exit list.
    const auto found = std::find(queue.begin(), queue.end(), customer);
    if (found != queue.end()) {
        queue.erase(found);
        desk->PeopleExitList().push_back(customer);
    }
    GetEngine().Signals().Get<PeopleQueueCheckSignal>().Dispatch(true);
}

void AssistantSellerSystem::LayMoney(CashboxComponent& desk, const host::NodeRef& startPoint) {
    if (game != nullptr) {
        MoneyLayout::Lay(GetEngine(), *game, desk, startPoint, moneyFlightTime);
    }
}

LAPIDARY_REGISTER_COMPONENT(AssistantSellerSystem, "AssistantSellerSystem")
