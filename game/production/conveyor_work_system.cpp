/*
 * Moves raw items from the player's stack to a conveyor, then along its belt until they lie on the
 * table in processed form. Two flows meet in the slots' ConveyorItem queues: entering the zone
 * starts a routine that fills them, and a timed update takes one item out for each idle belt that
 * has one waiting. The item's stage links the two, since the belt leaves a Flying item alone until
 * its landing sets it to Resting. One update moves a belt item by at most one stage.
 */
#include "game/production/conveyor_work_system.h"

#include <algorithm>

#include "game/production/item_flight.h"
#include "game/world/carried_stack.h"
#include "game/world/effect_signal.h"
#include "host/app/engine.h"
#include "host/tween/tween_engine.h"

void ConveyorWorkSystem::OnInit() {
    if (game == nullptr) {
        return;
    }
    subscription.Subscribe(*game,
                           ZoneSubscription::To(*this, &ConveyorWorkSystem::TriggerEnterCheck),
                           nullptr, nullptr);
}

void ConveyorWorkSystem::TriggerEnterCheck(host::Node& other) {
    if (!other.CompareTag(conveyorTag)) {
        return;
    }
    component = other.GetComponent<ConveyorComponent>();
    tableComponent = other.GetComponentInParent<TableComponent>();
    CheckDrop();
    if (isDrop) {
        GetEngine().Routines().Start(*this, DropItem());
    }
}

void ConveyorWorkSystem::CheckDrop() {
    // Cleared before the checks, so that a true left from an earlier entry cannot start a run.
    isDrop = false;
    const ConveyorComponent* conveyor = component.Get();
    const TableComponent* gate = tableComponent.Get();
    // Two table lookups are in play: the one found among the zone's parents only decides by its
    // status whether dropping is allowed, while the conveyor's own reference supplies the slots.
    if (conveyor == nullptr || game == nullptr || game->itemList.Empty() || gate == nullptr ||
        !gate->GetStatus()) {
        return;
    }
    TableComponent* table = conveyor->TableComponent();
    if (table == nullptr) {
        return;
    }
    for (const auto& entry : game->itemList) {
        const ItemComponent* item = entry.Get();
        if (item != nullptr && table->SlotForRaw(item->GetItemType()) != nullptr) {
            isDrop = true;
            return;
        }
    }
}

host::Routine ConveyorWorkSystem::DropItem() {
    const int runCount = game->itemList.Count();
    if (runCount == 0) {
        co_return;
    }
    // The run is timed as a whole: a stack of 10 waits a tenth of dropRunTime after each item, so
    // a tall stack empties faster per item.
    const float step = dropRunTime / static_cast<float>(runCount);
    // Going from the top down, taking item i leaves the indices still to be visited unchanged.
    for (int i = runCount - 1; i >= 0; --i) {
        // A second run on the same stack (the player entered again) may have taken items
        // during the wait: go on from the present top, never past it.
        const int top = game->itemList.Count() - 1;
        if (top < 0) {
            co_return;
        }
        // If i is 6 but only 4 items are left, top is 3 and the run goes on from 3.
        i = std::min(i, top);
        // Items that no slot accepts stay on the stack and cost no wait; the loop goes straight to
        // the one below.
        if (DropOne(i, runCount)) {
            co_await host::Wait(step);
        }
    }
}

// Sends item i to the queue of the slot that takes its raw kind. Returns false, with the stack
// untouched, when there is no table, slot or free place to send it to.
bool ConveyorWorkSystem::DropOne(int i, int runCount) {
    auto& stack = game->itemList;
    const ConveyorComponent* conveyor = component.Get();
    TableComponent* table = conveyor != nullptr ? conveyor->TableComponent() : nullptr;
    host::Node* base = ItemFlight::PlayerStackPoint(*game);
    ItemComponent* item = stack.At(static_cast<std::size_t>(i));
    if (table == nullptr || base == nullptr || item == nullptr) {
        return false;
    }
    TableItemData* slot = table->SlotForRaw(item->GetItemType());
    host::Node* place = slot != nullptr ? slot->NextConveyorPoint() : nullptr;
    if (place == nullptr) {
        return false;
    }
    // Worked out before the item joins the queue below, so the layer comes from the queue as it
    // stood when the place was picked.
    const int layer = TableItemData::Layer(slot->ConveyorPlace, slot->ConveyorItem);
    stack.Take(*base, static_cast<std::size_t>(i), *place, runCount);
    // Set before the flight starts: the item is queued at once, so the belt may choose it in
    // mid-air and must see that it has not landed.
    item->SetItemStage(ItemStage::Flying);
    ItemFlight::Fly(*item, layer + 3, queueFlightTime, 1, 1,
                    [landed = host::ComponentRef<ItemComponent>(item),
                     anchor = host::NodeRef(ItemFlight::PlayerAnchor(*game))]() {
                        ItemComponent* arrived = landed.Get();
                        if (arrived == nullptr) {
                            return;
                        }
                        ItemFlight::StopTweens(arrived->GetNode());
                        ItemFlight::PlayerBubble(anchor);
                        arrived->SetItemStage(ItemStage::Resting);
                        ItemFlight::Vibrate(arrived->GetEngine(), host::HapticKind::LightImpact);
                        ItemFlight::Sound(arrived->GetEngine(), SoundKind::Drop);
                    });
    // Queued before it lands, so the next item of the slot stacks on it.
    slot->ConveyorItem.emplace_back(item);
    return true;
}

void ConveyorWorkSystem::OnUpdate() {
    const double now = GetEngine().Time().time;
    if (!GetEngine().Time().Due(nextUpdate)) {
        return;
    }
    for (ConveyorComponent* conveyor : ConveyorComponent::Hashset(GetEngine()).Snapshot()) {
        // A newly chosen item goes on to StageUpdate in the same pass, so an idle belt loses no
        // step.
        if (conveyor->ItemProduction() == nullptr) {
            conveyor->SetItem(ChooseItem(*conveyor));
        }
        if (ItemComponent* belt = conveyor->ItemProduction()) {
            StageUpdate(*conveyor, *belt);
        }
    }
    // All belts step together on this one timer. A landed item takes four steps: to the entry, to
    // the middle, processing, and laying on the table; the fifth step can choose the next item.
    nextUpdate = now + cooldown;
}

// Picks the last queued item of the least stocked slot that has any waiting, and removes it from
// the queues. With stocks of 4, 2 and 2 and items waiting in all three, the second slot is served.
ItemComponent* ConveyorWorkSystem::ChooseItem(const ConveyorComponent& conveyor) {
    TableComponent* table = conveyor.TableComponent();
    if (table == nullptr) {
        return nullptr;
    }
    TableItemData* chosen = nullptr;
    for (TableItemData& slot : table->ItemList()) {
        // An item destroyed while queued leaves nothing to take.
        auto& queue = slot.ConveyorItem;
        while (!queue.empty() && queue.back().Get() == nullptr) {
            queue.pop_back();
        }
        if (queue.empty()) {
            continue;
        }
        // A later slot wins only with strictly less stock: ties go to the slot listed first.
        if (chosen == nullptr || slot.ItemCount() < chosen->ItemCount()) {
            chosen = &slot;
        }
    }
    if (chosen == nullptr) {
        return nullptr;
    }
    // Not null here: the loop above stripped dead entries from the end of each queue and passed
    // over the empty ones.
    ItemComponent* candidate = chosen->ConveyorItem.back().Get();
    // From here only the belt holds the item; left in a queue, it would be chosen again after it
    // was processed.
    for (TableItemData& slot : table->ItemList()) {
        auto& queue = slot.ConveyorItem;
        queue.erase(std::remove(queue.begin(), queue.end(), candidate), queue.end());
    }
    return candidate;
}

host::Node* ConveyorWorkSystem::BeltPoint(const ConveyorComponent& conveyor,
                                          std::size_t index) const {
    const auto& points = conveyor.ProductionPointList();
    return index < points.size() ? points[index].Get() : nullptr;
}

// The stage says which step comes next. Where a belt point is missing, the case returns without
// changing the stage, so the same step is tried again at the next update.
void ConveyorWorkSystem::StageUpdate(ConveyorComponent& conveyorComponent,
                                     ItemComponent& itemComponent) {
    host::Node& node = itemComponent.GetNode();
    host::TweenEngine& tweens = GetEngine().Tweens();
    switch (itemComponent.GetItemStage()) {
        case ItemStage::Resting: {
            host::Node* entry = BeltPoint(conveyorComponent, 0);
            if (entry == nullptr) {
                return;
            }
            node.SetParent(entry, true);
            // The time given is for each half of the arc, so the whole flight takes about one
            // cooldown and ends as the next step falls due.
            ItemFlight::Fly(itemComponent, 5, cooldown * 0.5f, 1, 1, [landed = node.Ref()]() {
                if (host::Node* arrived = landed.Get()) {
                    ItemFlight::StopTweens(*arrived);
                }
            });
            itemComponent.SetItemStage(ItemStage::BeltEntry);
            return;
        }
        case ItemStage::BeltEntry: {
            host::Node* middle = BeltPoint(conveyorComponent, 1);
            if (middle == nullptr) {
                return;
            }
            // Parenting comes first, because the move below runs to local zero, which is then the
            // middle point itself.
            node.SetParent(middle, true);
            ItemFlight::StopTweens(node);
            // Slightly shorter than a step, so the item arrives before the next one: a cooldown of
            // 1 gives about 0.91.
            tweens.LocalMove(node, glm::vec3(0), cooldown / 1.1f)->SetEase(host::Ease::Linear);
            itemComponent.SetItemStage(ItemStage::BeltMiddle);
            return;
        }
        case ItemStage::BeltMiddle:
            Process(conveyorComponent, itemComponent);
            return;
        case ItemStage::BeltExit:
            LayOnTable(conveyorComponent, itemComponent);
            return;
        case ItemStage::Flying:
            // Still flying onto its queue: the belt waits until it has landed.
            return;
    }
}

// Swaps the raw item for its processed kind and sends that to the exit. The exit is checked before
// anything is destroyed, so without one the raw item stays on the belt.
void ConveyorWorkSystem::Process(ConveyorComponent& conveyor, ItemComponent& raw) {
    host::Node* exit = BeltPoint(conveyor, 2);
    if (exit == nullptr) {
        return;
    }
    TableComponent* table = conveyor.TableComponent();
    TableItemData* slot = table != nullptr ? table->SlotForRaw(raw.GetItemType()) : nullptr;
    // Created before the raw item is destroyed, since its kind and position are read from it.
    ItemComponent* processed = slot != nullptr ? ItemFlight::Create(GetEngine(), *game, slot->Type,
                                                                    raw.GetNode().Position())
                                               : nullptr;
    GetEngine().Destroy(raw.GetNode());
    // Without a processed form the raw item is dropped, so the belt does not stall on it.
    conveyor.SetItem(processed);
    if (processed == nullptr) {
        return;
    }
    host::Node& node = processed->GetNode();
    node.SetParent(exit, true);
    GetEngine()
        .Tweens()
        .LocalMove(node, glm::vec3(0), cooldown / 1.1f)
        ->SetEase(host::Ease::Linear);
    GetEngine().Signals().Get<EffectSignal>().Dispatch(node.Ref(), EffectType::ItemProcessing);
    processed->SetItemStage(ItemStage::BeltExit);
}

// Ends the ride: the belt is freed first, whether or not a place is found, so the next update can
// choose another item.
void ConveyorWorkSystem::LayOnTable(ConveyorComponent& conveyor, ItemComponent& item) {
    conveyor.SetItem(nullptr);
    TableComponent* table = conveyor.TableComponent();
    TableItemData* slot = table != nullptr ? table->SlotForProcessed(item.GetItemType()) : nullptr;
    host::Node* place = slot != nullptr ? slot->NextTablePoint() : nullptr;
    if (place == nullptr) {
        // No slot lays this kind: nowhere to put it, so it leaves the belt for good.
        GetEngine().Destroy(item.GetNode());
        return;
    }
    // As with the queue, the layer is taken before the item is added to the stock.
    const int layer = TableItemData::Layer(slot->Place, slot->Item);
    item.GetNode().SetParent(place, true);
    ItemFlight::Fly(item, layer + 1, tableFlightTime, 1, 1, [landed = item.GetNode().Ref()]() {
        if (host::Node* arrived = landed.Get()) {
            ItemFlight::StopTweens(*arrived);
        }
    });
    slot->Item.emplace_back(&item);
    item.SetItemStage(ItemStage::Resting);
}

LAPIDARY_REGISTER_COMPONENT(ConveyorWorkSystem, "ConveyorWorkSystem")
