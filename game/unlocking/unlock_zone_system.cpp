#include "unlocking/unlock_zone_system.h"

#include <algorithm>
#include <glm/glm.hpp>
#include <limits>
#include <type_traits>
#include <vector>

#include "framework/bootstrap/bootstrap.h"
#include "framework/data/player_data.h"
#include "framework/utilities/math_extensions.h"
#include "host/app/engine.h"
#include "host/scene/node.h"
#include "host/scene/scene.h"
#include "host/store/analytics.h"
#include "host/store/haptic_kind.h"
#include "production/place_component.h"
#include "production/table_component.h"
#include "sales/cashbox_component.h"
#include "sales/people_queue_check_signal.h"
#include "unlocking/sequential_opening_signal.h"
#include "unlocking/unlock_zone_component.h"
#include "world/effect_signal.h"
#include "world/extensions.h"
#include "world/resource_change_signal.h"
#include "world/trigger_listener_component.h"
#include "world/vibration_signal.h"

namespace {

constexpr float kFarthest = 99999;

// What a payment needs of the object it pays into, whichever kind it is.
struct PaidObject {
    std::string name;
    int price = 0;
    host::NodeRef unlockPoint;  // where the price bubble sits
    host::NodeRef lockPoint;    // where the unlock effect plays
};

template <class T>
PaidObject Paid(const T& object) {
    return {object.GetNode().Name(), object.GetPrice(), object.UnlockPoint(), object.LockPoint()};
}

template <class T>
void SetPrice(const host::ComponentRef<T>& object, int price) {
    if (T* present = object.Get()) {
        present->SetPrice(price);
    }
}

void QueueCheck(host::Engine& engine) {
    engine.Signals().Get<PeopleQueueCheckSignal>().Dispatch(true);
}

void ShowPrice(const host::NodeRef& unlockPoint, int amount) {
    if (host::Node* point = unlockPoint.Get()) {
        Extensions::BubbleUIUpdate(BubbleUIType::Unlock, *point, ItemType::None, amount);
    }
}

}  // namespace

void UnlockZoneSystem::OnInit() {
    Subscribe();
    AddReportSection();
    LoadingInformation(true);
}

void UnlockZoneSystem::OnDestroy() {
    Unsubscribe();
}

void UnlockZoneSystem::Subscribe() {
    Unsubscribe();  // a state entered twice must not pay twice per stay
    const host::ComponentRef<UnlockZoneSystem> self(this);
    openingListener =
        GetEngine().Signals().Get<SequentialOpeningSignal>().AddListener([self](bool isLoading) {
            if (UnlockZoneSystem* system = self.Get()) {
                system->LoadingInformation(isLoading);
            }
        });
    host::Node* playerNode = game != nullptr ? game->player.Get() : nullptr;
    TriggerListenerComponent* listener =
        playerNode != nullptr ? playerNode->GetComponent<TriggerListenerComponent>() : nullptr;
    triggerListener = listener;
    if (listener == nullptr) {
        return;
    }
    enterListener = listener->OnTriggerEnterEvent.AddListener([self](host::Node& other) {
        if (UnlockZoneSystem* system = self.Get()) {
            system->TriggerEnterCheck(other);
        }
    });
    stayListener = listener->OnTriggerStayEvent.AddListener([self](host::Node& other) {
        if (UnlockZoneSystem* system = self.Get()) {
            system->TriggerStayCheck(other);
        }
    });
}

void UnlockZoneSystem::Unsubscribe() {
    if (openingListener != 0) {
        GetEngine().Signals().Get<SequentialOpeningSignal>().RemoveListener(openingListener);
        openingListener = 0;
    }
    if (TriggerListenerComponent* listener = triggerListener.Get()) {
        listener->OnTriggerEnterEvent.RemoveListener(enterListener);
        listener->OnTriggerStayEvent.RemoveListener(stayListener);
    }
    triggerListener = nullptr;
    enterListener = 0;
    stayListener = 0;
}

void UnlockZoneSystem::LoadingInformation(bool /*isLoading*/) {
    for (UnlockZoneComponent* zone : UnlockZoneComponent::Hashset.Snapshot()) {
        const host::Node& node = zone->GetNode();
        if (TableComponent* table = node.GetComponentInParent<TableComponent>()) {
            LoadObject(*table, *zone);
        }
        if (PlaceComponent* place = node.GetComponentInParent<PlaceComponent>()) {
            LoadObject(*place, *zone);
        }
        if (CashboxComponent* cashbox = node.GetComponentInParent<CashboxComponent>()) {
            LoadObject(*cashbox, *zone);
        }
    }
}

template <class T>
void UnlockZoneSystem::LoadObject(T& object, UnlockZoneComponent& zone) {
    if (player == nullptr) {
        return;
    }
    const std::string& name = object.GetNode().Name();
    std::vector<Ravlo::BuildingData>& buildings = player->buildings;
    for (std::size_t i = 0; i < buildings.size(); ++i) {
        if (buildings[i].Name != name) {
            continue;
        }
        // Still to pay can never be more than the whole price.
        if (buildings[i].Price > object.GetPrice() && object.GetPrice() >= 0) {
            buildings[i].Price = object.GetPrice();
            player->ReportOutOfRange("buildings[" + std::to_string(i) + "].Price");
            Ravlo::Bootstrap::SaveGame();
        }
        object.SetPrice(buildings[i].Price);
        break;
    }
    if (object.GetPrice() <= 0) {
        object.SetStatus(true);
        if constexpr (std::is_same_v<T, TableComponent>) {
            SellAtNearestDesk(object);
        }
        if constexpr (std::is_same_v<T, CashboxComponent>) {
            QueueCheck(GetEngine());
        }
        return;
    }
    // Closing and then reopening would drop and re-add the trigger volume, which raises a
    // fresh enter for a player standing in it; setting the end state once looks the same.
    const bool offered = player->openObjectNumber >= object.GetOpeningNumber();
    zone.SetBuildingOpen(offered);
    if (offered) {
        ShowPrice(object.UnlockPoint(), object.GetPrice());
    }
}

void UnlockZoneSystem::SellAtNearestDesk(const TableComponent& table) {
    CashboxComponent* desk = SearchComponent(table.GetNode());
    if (desk == nullptr) {
        return;
    }
    std::vector<ItemType>& sold = desk->ItemSellList();
    if (std::find(sold.begin(), sold.end(), table.GetTableType()) != sold.end()) {
        return;
    }
    sold.push_back(table.GetTableType());
    QueueCheck(GetEngine());
}

void UnlockZoneSystem::TriggerEnterCheck(host::Node& other) {
    if (!other.CompareTag(zoneTag)) {
        return;
    }
    nextUpdate = 0;
    tableComponent = other.GetComponentInParent<TableComponent>();
    placeComponent = other.GetComponentInParent<PlaceComponent>();
    cashboxComponent = other.GetComponentInParent<CashboxComponent>();
    resourceAmountData = -1;
    if (player == nullptr) {
        return;
    }
    const std::vector<Ravlo::ResourceAmountData>& resources = player->resources;
    for (std::size_t i = 0; i < resources.size(); ++i) {
        if (resources[i].Type == ResourceType::Money) {
            resourceAmountData = static_cast<int>(i);
            return;
        }
    }
}

void UnlockZoneSystem::TriggerStayCheck(host::Node& other) {
    if (!other.CompareTag(zoneTag)) {
        return;
    }
    if (nextUpdate > GetEngine().Time().time) {
        return;
    }
    ZoneCheck();
}

Ravlo::ResourceAmountData* UnlockZoneSystem::MoneyEntry() const {
    if (player == nullptr || resourceAmountData < 0) {
        return nullptr;
    }
    std::vector<Ravlo::ResourceAmountData>& resources = player->resources;
    const auto index = static_cast<std::size_t>(resourceAmountData);
    if (index >= resources.size() || resources[index].Type != ResourceType::Money) {
        return nullptr;
    }
    return &resources[index];
}

void UnlockZoneSystem::ZoneCheck() {
    const Ravlo::ResourceAmountData* money = MoneyEntry();
    TableComponent* table = tableComponent.Get();
    PlaceComponent* place = placeComponent.Get();
    CashboxComponent* cashbox = cashboxComponent.Get();
    if (money == nullptr || money->Amount <= 0) {
        return;
    }
    if (table == nullptr && place == nullptr && cashbox == nullptr) {
        return;
    }
    const PaidObject paid = table != nullptr   ? Paid(*table)
                            : place != nullptr ? Paid(*place)
                                               : Paid(*cashbox);
    // An object already paid for keeps its money: its zone is normally gone, but a zone of an
    // open object left showing must not charge for nothing.
    if (paid.price <= 0) {
        return;
    }
    host::Engine& engine = GetEngine();
    const int payment = std::clamp(paid.price / 10, 1, money->Amount);
    engine.Signals().Get<ResourceChangeSignal>().Dispatch(ResourceType::Money, -payment);
    const int remaining = paid.price - payment;
    ShowPrice(paid.unlockPoint, remaining);
    SetPrice(tableComponent, remaining);
    SetPrice(placeComponent, remaining);
    SetPrice(cashboxComponent, remaining);
    SaveInformation(paid.name, remaining);
    if (remaining <= 0) {
        if (TableComponent* opened = tableComponent.Get()) {
            opened->SetStatus(true);
            SellAtNearestDesk(*opened);
        }
        if (PlaceComponent* opened = placeComponent.Get()) {
            opened->SetStatus(true);
        }
        if (CashboxComponent* opened = cashboxComponent.Get()) {
            opened->SetStatus(true);
            QueueCheck(engine);
        }
        player->openObjectNumber =
            Ravlo::MathExtensions::SaturatingAdd(player->openObjectNumber, 1);
        Ravlo::Bootstrap::SaveGame();
        engine.Signals().Get<SequentialOpeningSignal>().Dispatch(true);
        engine.Signals().Get<EffectSignal>().Dispatch(paid.lockPoint, EffectType::Unlock);
        engine.GetAnalytics().DesignEvent(paid.name + "_unlocked", 0);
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
        found = buildings.end() - 1;
    }
    found->Price = price;
    Ravlo::Bootstrap::SaveGame();
}

CashboxComponent* UnlockZoneSystem::SearchComponent(const host::Node& node) {
    CashboxComponent* nearest = nullptr;
    float best = kFarthest;
    const glm::vec3 from = node.Position();
    for (CashboxComponent* desk : CashboxComponent::Hashset.Snapshot()) {
        const float distance = glm::distance(desk->GetNode().Position(), from);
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
        const UnlockZoneSystem* system = self.Get();
        if (system == nullptr) {
            return section;
        }
        for (const UnlockZoneComponent* zone :
             system->GetScene().FindComponents<UnlockZoneComponent>(true)) {
            const host::Node& node = zone->GetNode();
            if (const auto* table = node.GetComponentInParent<TableComponent>()) {
                section[table->GetNode().Name()] = table->GetStatus();
            } else if (const auto* place = node.GetComponentInParent<PlaceComponent>()) {
                section[place->GetNode().Name()] = place->GetStatus();
            } else if (const auto* cashbox = node.GetComponentInParent<CashboxComponent>()) {
                section[cashbox->GetNode().Name()] = cashbox->GetStatus();
            }
        }
        return section;
    });
}

LAPIDARY_REGISTER_COMPONENT(UnlockZoneSystem, "UnlockZoneSystem")
