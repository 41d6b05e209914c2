/*
 * Moves finished jewelry from a table's pile to the player's stack while the player stays in a
 * tagged volume. Entering finds the table; each stay call that is due runs CheckSelection, which
 * decides and stamps the next time, and then, if that armed isSelection, TakeJewelry, which moves
 * one piece.
 */
#include "game/production/jewelry_selection_system.h"

#include "game/production/item_flight.h"
#include "game/world/carried_stack.h"
#include "host/app/engine.h"

void JewelrySelectionSystem::OnInit() {
    if (game == nullptr) {
        return;
    }
    subscription.Subscribe(*game,
                           ZoneSubscription::To(*this, &JewelrySelectionSystem::TriggerEnterCheck),
                           ZoneSubscription::To(*this, &JewelrySelectionSystem::TriggerStayCheck),
                           ZoneSubscription::To(*this, &JewelrySelectionSystem::TriggerExitCheck));
}

void JewelrySelectionSystem::TriggerEnterCheck(host::Node& other) {
    if (!other.CompareTag(jewelryTag)) {
        return;
    }
    // The search goes up the hierarchy, so the tagged volume can be a child of the table.
    tableComponent = other.GetComponentInParent<TableComponent>();
}

void JewelrySelectionSystem::TriggerStayCheck(host::Node& other) {
    if (!other.CompareTag(jewelryTag) || !GetEngine().Time().Due(nextUpdate)) {
        return;
    }
    // Only a successful check moves nextUpdate. While the pile is empty or the stack full, the
    // check repeats on each stay call, and a piece is taken as soon as it can be.
    CheckSelection();
    if (isSelection) {
        TakeJewelry();
    }
}

void JewelrySelectionSystem::TriggerExitCheck(host::Node& other) {
    if (!other.CompareTag(jewelryTag)) {
        return;
    }
    isSelection = false;
}

void JewelrySelectionSystem::CheckSelection() {
    TableComponent* table = tableComponent.Get();
    if (table == nullptr || game == nullptr || game->itemList.Count() >= game->playerCapacity) {
        return;
    }
    auto& pile = table->JewelryList();
    // Dead references are trimmed from the top only, so back() below is a live piece; one lower
    // down waits until it becomes the top.
    while (!pile.empty() && pile.back().Get() == nullptr) {
        pile.pop_back();
    }
    // A piece still flying onto the pile is not there yet.
    if (pile.empty() || pile.back()->GetItemStage() == ItemStage::Flying) {
        return;
    }
    isSelection = true;
    nextUpdate = GetEngine().Time().time + cooldown;
}

// Relies on CheckSelection having found game non-null. The flag is cleared first, so no early
// return leaves it armed.
void JewelrySelectionSystem::TakeJewelry() {
    isSelection = false;
    TableComponent* table = tableComponent.Get();
    host::Node* base = ItemFlight::PlayerStackPoint(*game);
    if (table == nullptr || base == nullptr || table->JewelryList().empty()) {
        return;
    }
    ItemComponent* jewelry = table->JewelryList().back().Get();
    // Popped before the push, so the piece is never listed on both the pile and the stack.
    table->JewelryList().pop_back();
    if (jewelry == nullptr) {
        return;
    }
    const int count = game->itemList.Push(*base, *jewelry);
    ItemFlight::Fly(*jewelry, count, PickUpFlightTime(), 1, 1,
                    [landed = host::ComponentRef<ItemComponent>(jewelry),
                     anchor = host::NodeRef(ItemFlight::PlayerAnchor(*game))]() {
                        // The piece may be destroyed during the flight; then there is no bubble,
                        // vibration or sound.
                        ItemComponent* arrived = landed.Get();
                        if (arrived == nullptr) {
                            return;
                        }
                        ItemFlight::PlayerBubble(anchor);
                        ItemFlight::Vibrate(arrived->GetEngine(), host::HapticKind::LightImpact);
                        ItemFlight::Sound(arrived->GetEngine(), SoundKind::PickUp);
                    });
}

LAPIDARY_REGISTER_COMPONENT(JewelrySelectionSystem, "JewelrySelectionSystem")
