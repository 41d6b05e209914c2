/*
 * Throws the player's carried items into a basket one at a time while the player stays in its
 * zone. Entering records the basket and arms a throw one cooldown ahead, staying fires it once it
 * is due, and a throw arms the next while items remain. Leaving disarms it. The pair isDrop and
 * nextDrop carries that state between the zone callbacks.
 */
#include "game/production/basket_drop_system.h"

#include "game/production/item_flight.h"
#include "game/world/carried_stack.h"
#include "game/world/character_component.h"
#include "game/world/extensions.h"
#include "host/app/engine.h"

void BasketDropSystem::OnInit() {
    if (game == nullptr) {
        return;
    }
    subscription.Subscribe(*game, ZoneSubscription::To(*this, &BasketDropSystem::TriggerEnterCheck),
                           ZoneSubscription::To(*this, &BasketDropSystem::TriggerStayCheck),
                           ZoneSubscription::To(*this, &BasketDropSystem::TriggerExitCheck));
}

void BasketDropSystem::TriggerEnterCheck(host::Node& other) {
    if (!other.CompareTag(basketTag)) {
        return;
    }
    component = other.GetComponent<BasketComponent>();
    CheckDrop();
}

void BasketDropSystem::TriggerStayCheck(host::Node& other) {
    if (!other.CompareTag(basketTag) || !isDrop || !GetEngine().Time().Due(nextDrop)) {
        return;
    }
    DropItem();
}

void BasketDropSystem::TriggerExitCheck(host::Node& other) {
    if (!other.CompareTag(basketTag)) {
        return;
    }
    isDrop = false;
    if (host::Node* target = ProgressTarget()) {
        Extensions::ProgressUIUpdate(*target, 0, 0);
    }
}

void BasketDropSystem::CheckDrop() {
    if (component.Get() == nullptr || game == nullptr || game->itemList.Empty()) {
        return;
    }
    const double now = GetEngine().Time().time;
    isDrop = true;
    // With a cooldown of 1, entering at time 10 arms the throw for time 11. The ring is given the
    // same start and length, so both run on one clock.
    nextDrop = now + cooldown;
    if (host::Node* target = ProgressTarget()) {
        Extensions::ProgressUIUpdate(*target, static_cast<float>(now), cooldown);
    }
}

void BasketDropSystem::DropItem() {
    // Disarmed first, so that an early return below leaves no throw pending; the CheckDrop at the
    // end arms again only if items remain.
    isDrop = false;
    const BasketComponent* basket = component.Get();
    host::Node* drop = basket != nullptr ? basket->DropPoint() : nullptr;
    host::Node* base = ItemFlight::PlayerStackPoint(*game);
    auto& stack = game->itemList;
    if (drop == nullptr || base == nullptr || stack.Empty()) {
        return;
    }
    const int count = stack.Count();
    const host::ComponentRef<ItemComponent> taken =
        stack.Take(*base, static_cast<std::size_t>(count - 1), *drop, count);
    if (ItemComponent* item = taken.Get()) {
        // The landing runs later, so it holds refs instead of pointers: a node destroyed in
        // mid-flight reads as null there and is skipped.
        ItemFlight::Fly(*item, count + 5, ThrowFlightTime(), 1, shrunkScale,
                        [thrown = item->GetNode().Ref(),
                         anchor = host::NodeRef(ItemFlight::PlayerAnchor(*game))]() {
                            if (host::Node* arrived = thrown.Get()) {
                                ItemFlight::StopTweens(*arrived);
                                arrived->GetScene().GetEngine().Destroy(*arrived);
                            }
                            ItemFlight::PlayerBubble(anchor);
                        });
    }
    CheckDrop();
}

host::Node* BasketDropSystem::ProgressTarget() const {
    const CharacterComponent* character = game != nullptr ? game->playerComponent.Get() : nullptr;
    return character != nullptr ? character->ProgressPoint() : nullptr;
}

LAPIDARY_REGISTER_COMPONENT(BasketDropSystem, "BasketDropSystem")
