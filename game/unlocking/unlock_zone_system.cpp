/*
 * Sells single objects through their unlock zones and links tables to cash desks. A pass walks the
 * zones, finds the UnlockableObject above each, applies its saved price, then opens it or shows or
 * hides its zone by the opening counter. Entering a zone picks the target, and stay checks drive
 * ZoneCheck, which pays, saves and, at zero, opens the object, raises the counter and dispatches
 * SequentialOpeningSignal, so the pass runs again. Separately, a table signal adds the table's
 * item to the nearest desk's list.
 */
#include "game/unlocking/unlock_zone_system.h"

#include <algorithm>
#include <glm/glm.hpp>
#include <limits>
#include <vector>

#include "framework/bootstrap/bootstrap.h"
#include "framework/data/player_data.h"
#include "framework/utilities/math_extensions.h"
#include "game/production/table_component.h"
#include "game/sales/cashbox_component.h"
#include "game/sales/people_queue_check_signal.h"
#include "game/world/effect_signal.h"
#include "game/world/extensions.h"
#include "game/world/money_place.h"
#include "game/world/purchase_signal.h"
#include "game/world/resource_change_signal.h"
#include "game/world/sound_signal.h"
#include "game/world/unlock_zone_component.h"
#include "game/world/unlockable_object.h"
#include "game/world/vibration_signal.h"
#include "host/app/engine.h"
#include "host/scene/node.h"
#include "host/scene/scene.h"
#include "host/store/analytics.h"
#include "host/store/haptic_kind.h"

namespace {

// Starting bound of the nearest-desk search: a desk at this distance or farther is never chosen.
constexpr float kFarthest = 99999;

void ShowPrice(host::Node* unlockPoint, int amount) {
    if (unlockPoint != nullptr) {
        Extensions::BubbleUIUpdate(BubbleUIType::Unlock, *unlockPoint, ItemType::None, amount);
    }
}

}  // namespace

void UnlockZoneSystem::OnInit() {
    // Subscribing anew replaces the old hold: a state entered twice must not pay twice per stay.
    opening.Subscribe(GetEngine().Signals(), *this, &UnlockZoneSystem::LoadingInformation);
    // Subscribed ahead of the first LoadingInformation pass below, so a table signal raised while
    // that pass opens saved objects still reaches SellAtNearestDesk.
    tableOpening.Subscribe(GetEngine().Signals(), *this, &UnlockZoneSystem::SellAtNearestDesk);
    if (game == nullptr) {
        // With no game to subscribe to, an earlier hold is dropped so that its handlers stop
        // firing.
        zones.Clear();
    } else {
        zones.Subscribe(*game, ZoneSubscription::To(*this, &UnlockZoneSystem::TriggerEnterCheck),
                        ZoneSubscription::To(*this, &UnlockZoneSystem::TriggerStayCheck), nullptr);
    }
    AddReportSection();
    LoadingInformation(true);
}

void UnlockZoneSystem::LoadingInformation(bool /*isLoading*/) {
    // Opening an object or switching its zone may enable or disable other zones, so the walk uses
    // a snapshot instead of the live set.
    for (UnlockZoneComponent* zone : UnlockZoneComponent::Hashset(GetEngine()).Snapshot()) {
        if (auto* object = zone->GetNode().GetComponentInParent<UnlockableObject>()) {
            LoadObject(*object);
        }
    }
}

void UnlockZoneSystem::LoadObject(UnlockableObject& object) {
    if (player == nullptr) {
        return;
    }
    const std::string& name = object.GetName();
    std::vector<Ravlo::BuildingData>& buildings = player->buildings;
    for (std::size_t i = 0; i < buildings.size(); ++i) {
        if (buildings[i].Name != name) {
            continue;
        }
        // Still to pay can never be more than the whole price.
        if (buildings[i].Price > object.GetPrice() && object.GetPrice() >= 0) {
            // The object's current price is the ceiling: a saved 500 against a price of 300
            // becomes 300. A negative price sets no ceiling.
            buildings[i].Price = object.GetPrice();
            player->ReportOutOfRange("buildings[" + std::to_string(i) + "].Price");
            Ravlo::Bootstrap::Of(GetEngine()).SaveGame();
        }
        object.SetPrice(buildings[i].Price);
        break;
    }
    // No status check comes first, so an object already paid for goes through Open again on each
    // pass; Opened has to tolerate repeated calls.
    if (object.GetPrice() <= 0) {
        Open(object);
        return;
    }
    // Closing and then reopening would drop and re-add the trigger volume, which raises a
    // fresh enter for a player standing in it; setting the end state once looks the same.
    const bool offered = player->openObjectNumber >= object.GetOpeningNumber();
    object.SetZoneOpen(offered);
    if (offered) {
        ShowPrice(object.UnlockPoint(), object.GetPrice());
    }
}

void UnlockZoneSystem::Open(UnlockableObject& object) {
    // The status goes first so that Opened, and whatever it triggers, finds the object already
    // open.
    object.SetStatus(true);
    object.Opened(GetEngine());
}

void UnlockZoneSystem::TriggerEnterCheck(host::Node& other) {
    if (!other.CompareTag(zoneTag)) {
        return;
    }
    nextUpdate = 0;
    unlockComponent = other.GetComponentInParent<UnlockableObject>();
    resourceAmountData = MoneyPlace::Find(player.get());
}

void UnlockZoneSystem::TriggerStayCheck(host::Node& other) {
    if (!other.CompareTag(zoneTag)) {
        return;
    }
    // The gap between payments grows as the price falls: with 50 left the wait is a tenth of the
    // wait with 5 left.
    if (!GetEngine().Time().Due(nextUpdate)) {
        return;
    }
    ZoneCheck();
}

Ravlo::ResourceAmountData* UnlockZoneSystem::MoneyEntry() const {
    return MoneyPlace::At(player.get(), resourceAmountData);
}

void UnlockZoneSystem::ZoneCheck() {
    const Ravlo::ResourceAmountData* money = MoneyEntry();
    if (money == nullptr || money->Amount <= 0 || !unlockComponent) {
        return;
    }
    // The name and points are taken now: the signals below may destroy the object's node.
    const std::string name = unlockComponent->GetName();
    const int price = unlockComponent->GetPrice();
    const host::NodeRef unlockPoint(unlockComponent->UnlockPoint());
    const host::NodeRef lockPoint(unlockComponent->LockPoint());
    const host::NodeRef bought(unlockComponent->GetNode());
    // An object already paid for keeps its money: its zone is normally gone, but a zone of an
    // open object left showing must not charge for nothing.
    if (price <= 0) {
        return;
    }
    host::Engine& engine = GetEngine();
    // A price of 45 pays 4 and leaves 41, a price of 6 pays 1, and a balance of 2 caps the 45 case
    // at 2. The price is at least 1 here, so the payment never exceeds it and the remainder cannot
    // go negative.
    const int payment = std::clamp(price / 10, 1, money->Amount);
    engine.Signals().Get<ResourceChangeSignal>().Dispatch(ResourceType::Money, -payment);
    engine.Signals().Get<SoundSignal>().Dispatch(SoundKind::PaymentTick);
    const int remaining = price - payment;
    ShowPrice(unlockPoint.Get(), remaining);
    // Resolved again because the dispatches above may have destroyed the object; the payment is
    // saved under the copied name either way.
    if (UnlockableObject* object = unlockComponent.Get()) {
        object->SetPrice(remaining);
    }
    SaveInformation(name, remaining);
    if (remaining <= 0) {
        if (UnlockableObject* object = unlockComponent.Get()) {
            Open(*object);
        }
        // The counter is raised and saved before the dispatch, because LoadingInformation reads it
        // to decide which zones to offer. Going from 3 to 4 brings in the objects numbered 4.
        player->openObjectNumber =
            Ravlo::MathExtensions::SaturatingAdd(player->openObjectNumber, 1);
        Ravlo::Bootstrap::Of(GetEngine()).SaveGame();
        engine.Signals().Get<SequentialOpeningSignal>().Dispatch(true);
        engine.Signals().Get<EffectSignal>().Dispatch(lockPoint, EffectType::Unlock);
        engine.Signals().Get<PurchaseSignal>().Dispatch(bought);
        engine.Signals().Get<SoundSignal>().Dispatch(SoundKind::Purchase);
        engine.GetAnalytics().DesignEvent(name + "_unlocked", 0);
    }
    engine.Signals().Get<VibrationSignal>().Dispatch(host::HapticKind::LightImpact);
    // Once nothing is left the next payment is never due; only entering a zone again resets.
    nextUpdate = remaining > 0 ? engine.Time().time + cooldown / static_cast<float>(remaining)
                               : std::numeric_limits<double>::infinity();
}

void UnlockZoneSystem::SaveInformation(const std::string& name, int price) {
    if (player == nullptr) {
        return;
    }
    std::vector<Ravlo::BuildingData>& buildings = player->buildings;
    auto found =
        std::find_if(buildings.begin(), buildings.end(),
                     [&name](const Ravlo::BuildingData& data) { return data.Name == name; });
    if (found == buildings.end()) {
        buildings.push_back({name, 0});
        // push_back may invalidate the old iterator, so it is taken anew; the zero just stored is
        // overwritten below.
        found = buildings.end() - 1;
    }
    found->Price = price;
    Ravlo::Bootstrap::Of(GetEngine()).SaveGame();
}

void UnlockZoneSystem::SellAtNearestDesk(TableComponent& table) {
    CashboxComponent* desk = SearchComponent(table.GetNode());
    if (desk == nullptr) {
        return;
    }
    std::vector<ItemType>& sold = desk->ItemSellList();
    // A second table of a kind the desk already sells changes nothing and sends no queue signal.
    if (std::find(sold.begin(), sold.end(), table.GetTableType()) != sold.end()) {
        return;
    }
    // The list is held by reference, so this extends the desk's own list, and it is done before
    // the dispatch so that handlers find the new item there.
    sold.push_back(table.GetTableType());
    GetEngine().Signals().Get<PeopleQueueCheckSignal>().Dispatch(true);
}

CashboxComponent* UnlockZoneSystem::SearchComponent(const host::Node& node) {
    CashboxComponent* nearest = nullptr;
    float best = kFarthest;
    const glm::vec3 from = node.Position();
    for (CashboxComponent* desk :
         CashboxComponent::Hashset(node.GetScene().GetEngine()).Snapshot()) {
        const float distance = glm::distance(desk->GetNode().Position(), from);
        // The strict comparison keeps the first of equally distant desks; with no desk in range
        // the result stays null.
        if (distance < best) {
            best = distance;
            nearest = desk;
        }
    }
    return nearest;
}

void UnlockZoneSystem::AddReportSection() {
    // Every object that has an unlock zone, hall 2's hidden ones included, by node name.
    GetEngine().SetReportSection("unlocked", [self = host::ComponentRef<UnlockZoneSystem>(this)] {
        host::Json section = host::Json::object();
        // The callback holds a component reference rather than a raw pointer, so once the system
        // is gone the section is an empty object.
        const UnlockZoneSystem* system = self.Get();
        if (system == nullptr) {
            return section;
        }
        for (const UnlockZoneComponent* zone :
             system->GetScene().FindComponents<UnlockZoneComponent>(true)) {
            if (const auto* object = zone->GetNode().GetComponentInParent<UnlockableObject>()) {
                // Keyed by the object's name, so several zones under one object give a single
                // entry.
                section[object->GetName()] = object->GetStatus();
            }
        }
        return section;
    });
}

LAPIDARY_REGISTER_COMPONENT(UnlockZoneSystem, "UnlockZoneSystem")
