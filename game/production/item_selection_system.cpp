#include "game/production/item_selection_system.h"

#include "game/production/item_flight.h"
#include "game/world/carried_stack.h"
#include "host/app/engine.h"

void ItemSelectionSystem::OnInit() {
    if (game == nullptr) {
        return;
    }
    subscription.Subscribe(*game,
                           ZoneSubscription::To(*this, &ItemSelectionSystem::TriggerEnterCheck),
                           ZoneSubscription::To(*this, &ItemSelectionSystem::TriggerStayCheck),
                           ZoneSubscription::To(*this, &ItemSelectionSystem::TriggerExitCheck));
}

void ItemSelectionSystem::TriggerEnterCheck(host::Node& other) {
    if (!other.CompareTag(placeTag)) {
        return;
    }
    placeComponent = other.GetComponent<PlaceComponent>();
    CheckSelection(false);
}

void ItemSelectionSystem::TriggerStayCheck(host::Node& other) {
    if (!other.CompareTag(placeTag) || !isSelection || !GetEngine().Time().Due(nextUpdate)) {
        return;
    }
    TakeItem();
}

void ItemSelectionSystem::TriggerExitCheck(host::Node& other) {
    if (!other.CompareTag(placeTag)) {
        return;
    }
    // Only leaving the source that gives stops the pick-up. The level's sources stand close
    // enough that the player touches the next one before leaving the last, and within one
    // physics step the new volume's enter comes before the old one's exit: disarming on any
    // exit would leave the player standing at an open source that gives nothing.
    const PlaceComponent* left = other.GetComponent<PlaceComponent>();
    if (left != nullptr && placeComponent.Get() != nullptr && left != placeComponent.Get()) {
        return;
    }
    isSelection = false;
}

void ItemSelectionSystem::CheckSelection(bool isCooldown) {
    const PlaceComponent* place = placeComponent.Get();
    if (place == nullptr || game == nullptr || game->itemList.Count() >= game->playerCapacity ||
        !place->GetStatus()) {
        return;
    }
    // Entering never postpones the next pick-up; only a pick-up starts the cooldown.
    if (isCooldown) {
        nextUpdate = GetEngine().Time().time + cooldown;
    }
    isSelection = true;
}

void ItemSelectionSystem::TakeItem() {
    isSelection = false;
    const PlaceComponent* place = placeComponent.Get();
    host::Node* base = ItemFlight::PlayerStackPoint(*game);
    if (place == nullptr || base == nullptr) {
        return;
    }
    const host::Node* spawn = place->SpawnPoint();
    const glm::vec3 from = spawn != nullptr ? spawn->Position() : place->GetNode().Position();
    ItemComponent* item = ItemFlight::Create(GetEngine(), *game, place->GetItemType(), from);
    if (item == nullptr) {
        return;
    }
    const int count = game->itemList.Push(*base, *item);
    ItemFlight::Fly(*item, count, flightTime, 1, 1,
                    [landed = host::ComponentRef<ItemComponent>(item),
                     anchor = host::NodeRef(ItemFlight::PlayerAnchor(*game))]() {
                        ItemComponent* arrived = landed.Get();
                        if (arrived == nullptr) {
                            return;
                        }
                        ItemFlight::StopTweens(arrived->GetNode());
                        ItemFlight::PlayerBubble(anchor);
                        ItemFlight::Vibrate(arrived->GetEngine(), host::HapticKind::LightImpact);
                        ItemFlight::Sound(arrived->GetEngine(), SoundKind::PickUp);
                    });
    CheckSelection(true);
}

LAPIDARY_REGISTER_COMPONENT(ItemSelectionSystem, "ItemSelectionSystem")
