/*
 * Shows a player without money that a zone cannot be paid: the price bubble shakes and its price
 * changes colour for a moment. Stay events only note the zone and the time, and LateUpdate decides
 * from these whether a refusal is due. Refuse records the resting state of the bubble's parts,
 * Step moves them relative to it, and Settle restores it.
 */
#include "game/unlocking/zone_refusal_system.h"

#include <algorithm>
#include <cmath>

#include "framework/bootstrap/bootstrap.h"
#include "game/indicators/bubble_ui_system.h"
#include "game/unlocking/unlock_location_component.h"
#include "game/world/money_place.h"
#include "game/world/unlock_zone_component.h"
#include "game/world/unlockable_object.h"
#include "host/app/engine.h"
#include "host/scene/node.h"

namespace {

// Stay events come every physics step; a character that left raises none.
constexpr double kStillStanding = 0.1;
constexpr float kPi = 3.14159265f;

// The root itself counts as under it, and a null node gives false, so a location without a marking
// needs no check of its own.
bool IsOrUnder(const host::Node* node, const host::Node& root) {
    for (; node != nullptr; node = node->Parent()) {
        if (node == &root) {
            return true;
        }
    }
    return false;
}

}  // namespace

void ZoneRefusalSystem::OnInit() {
    if (game != nullptr) {
        zones.Subscribe(*game, nullptr,
                        ZoneSubscription::To(*this, &ZoneRefusalSystem::TriggerStayCheck), nullptr);
    }
}

UnlockableObject* ZoneRefusalSystem::ZoneObject(const host::Node& volume) {
    if (volume.GetComponent<UnlockZoneComponent>() != nullptr) {
        return volume.GetComponentInParent<UnlockableObject>();
    }
    // A location's zone: its marking (where its price hangs) lies in this volume.
    auto* location = volume.GetComponentInParent<UnlockLocationComponent>();
    // A location may have other trigger volumes beneath it; just the one that holds the marking
    // counts as its zone.
    if (location != nullptr && IsOrUnder(location->UnlockPoint(), volume)) {
        return location;
    }
    return nullptr;
}

void ZoneRefusalSystem::TriggerStayCheck(host::Node& other) {
    UnlockableObject* object = ZoneObject(other);
    // An opened or fully paid object is not noted, so an earlier zone stays in standing until its
    // last stay is too old.
    if (object == nullptr || object->GetStatus() || object->GetPrice() <= 0) {
        return;
    }
    standing = host::ComponentRef<UnlockableObject>(object);
    lastStay = GetEngine().Time().time;
}

void ZoneRefusalSystem::LateUpdate() {
    const double now = GetEngine().Time().time;
    // Runs ahead of the checks so that a shake already started plays to its end after the player
    // leaves or gets money.
    Step(now);
    const UnlockableObject* object = standing.Get();
    if (object == nullptr || now - lastStay > kStillStanding || object->GetStatus() || !Broke()) {
        return;
    }
    if (!GetEngine().Time().Due(nextRefusal)) {
        return;
    }
    // Moved on even if Refuse then finds no bubble or one already shaking, so the next attempt
    // waits a full interval either way.
    nextRefusal = now + interval;
    Refuse(*object, now);
}

bool ZoneRefusalSystem::Broke() const {
    if (player == nullptr) {
        return false;
    }
    // As the zones pay: nothing while the Money entry is missing or at zero.
    return MoneyPlace::Balance(player.get()) <= 0;
}

// Looks for the unlock bubble that hangs on the object's unlock point and starts one refusal on
// the first match; without such a bubble nothing happens.
void ZoneRefusalSystem::Refuse(const UnlockableObject& object, double now) {
    const BubbleUISystem* bubbles = Ravlo::Bootstrap::Of(GetEngine()).GetSystem<BubbleUISystem>();
    const host::Node* point = object.UnlockPoint();
    if (bubbles == nullptr || point == nullptr) {
        return;
    }
    for (const auto& bubble : bubbles->Bubbles()) {
        host::Node* node = bubble->Transform.Get();
        if (bubble->Type != BubbleUIType::Unlock || bubble->Target.Get() != point ||
            node == nullptr) {
            continue;
        }
        for (const Refusal& running : refusals) {
            // A bubble in mid-shake is left alone: recording it again would take shifted places
            // and a tinted price as its resting state.
            if (running.bubble.Get() == node) {
                return;
            }
        }
        Refusal refusal;
        refusal.bubble = node->Ref();
        refusal.start = now;
        // The pieces shake, not the bubble: the bubble's own place is the bubbles' to keep.
        for (const auto& child : node->Children()) {
            // Both lists grow together, so entry i of rests belongs to entry i of pieces.
            refusal.pieces.push_back(child->Ref());
            refusal.rests.push_back(child->LocalPosition());
        }
        const BubbleUIComponent* parts = bubble->Component.Get();
        if (parts != nullptr && !parts->Texts().empty()) {
            if (host::UiLabel* price = parts->Texts().front().Get()) {
                refusal.price = host::ComponentRef<host::UiLabel>(price);
                refusal.color = price->color;
            }
        }
        refusals.push_back(std::move(refusal));
        return;
    }
}

void ZoneRefusalSystem::Step(double now) {
    for (const Refusal& refusal : refusals) {
        // Runs from 0 at the start to 1 at the end; a shake time of zero or less counts as
        // finished at once and avoids the division.
        const float share =
            shakeTime > 0 ? static_cast<float>((now - refusal.start) / shakeTime) : 1.0f;
        if (share >= 1) {
            Settle(refusal);
            continue;
        }
        // A sine that fades out evenly: with one swing, a quarter of the way through the sine is 1
        // and the offset is 0.75 of shakeDistance.
        const float swing = std::sin(share * shakeSwings * 2 * kPi) * shakeDistance * (1 - share);
        for (std::size_t i = 0; i < refusal.pieces.size(); ++i) {
            if (host::Node* piece = refusal.pieces[i].Get()) {
                // Offset from the recorded place, not the current one, so the steps do not add up
                // to a drift.
                piece->SetLocalPosition(refusal.rests[i] + glm::vec3(swing, 0, 0));
            }
        }
        if (host::UiLabel* price = refusal.price.Get()) {
            // The half sine starts at the original colour, reaches pulseColor midway and returns.
            price->color = glm::mix(refusal.color, pulseColor, std::sin(share * kPi));
        }
    }
    // Removed after the walk, because erasing inside the loop would invalidate its iterators.
    std::erase_if(refusals,
                  [this, now](const Refusal& refusal) { return now - refusal.start >= shakeTime; });
}

// Sets the exact recorded values, since the last animated frame rarely falls on the very end.
// Pieces or labels destroyed meanwhile are skipped.
void ZoneRefusalSystem::Settle(const Refusal& refusal) {
    for (std::size_t i = 0; i < refusal.pieces.size(); ++i) {
        if (host::Node* piece = refusal.pieces[i].Get()) {
            piece->SetLocalPosition(refusal.rests[i]);
        }
    }
    if (host::UiLabel* price = refusal.price.Get()) {
        price->color = refusal.color;
    }
}

LAPIDARY_REGISTER_COMPONENT(ZoneRefusalSystem, "ZoneRefusalSystem")
