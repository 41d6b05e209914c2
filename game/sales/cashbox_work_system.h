#pragma once
#include <memory>
#include <string>

#include "framework/systems/game_system.h"
#include "framework/systems/i_initing.h"
#include "game/sales/cashbox_component.h"
#include "game/world/editor_visibility.h"
#include "game/world/extensions.h"
#include "game/world/game_data.h"
#include "game/world/zone_subscription.h"
#include "host/routines/routine.h"
#include "host/scene/template.h"

// The player's selling: standing in a desk's selling volume with a piece the front customer
// wants, the piece flies to the customer, a label shows what it earned, and the customer
// pays money items onto the desk before it leaves.
class CashboxWorkSystem : public Ravlo::GameSystem, public Ravlo::IIniting {
public:
    void OnInit() override;

    void TriggerEnterCheck(host::Node& other);
    void TriggerStayCheck(host::Node& other);
    void TriggerExitCheck(host::Node& other);
    void CheckSale();
    void SellItem();
    // Lays `number` money items from `startPoint` onto the desk, spread over one second, then
    // sends `customer` out and calls the next one. Bound to the desk and the customer of the
    // sale, so walking into another desk meanwhile changes nothing.
    host::Routine Payment(host::ComponentRef<CashboxComponent> desk, host::NodeRef startPoint,
                          int number, std::shared_ptr<PeopleData> customer);

    static void Describe(host::Fields<CashboxWorkSystem>& fields) {
        Ravlo::GameSystem::Describe(fields);
        fields.Add("jewelryCost", &CashboxWorkSystem::jewelryCost);
        fields.Add("visibility", &CashboxWorkSystem::visibility);
        fields.Add("cooldown", &CashboxWorkSystem::cooldown);
        fields.AddTag("cashboxTag", &CashboxWorkSystem::cashboxTag);
        fields.Add("isSelling", &CashboxWorkSystem::isSelling);
        fields.Add("nextUpdate", &CashboxWorkSystem::nextUpdate);
    }

    host::TemplateRef jewelryCost;  // the floating price label
    InspectorType visibility = InspectorType::User;
    float cooldown = 1.0f;  // between two sales; also paces the flights
    std::string cashboxTag;
    host::ComponentRef<CashboxComponent> component;  // desk of the volume entered last
    bool isSelling = false;
    double nextUpdate = 0;

    static constexpr float labelLife = 2;  // seconds the price label floats

    // Each half of the arcs a sale starts: the piece onto the customer, the money onto the desk.
    float PieceFlightTime() const { return Extensions::CooldownFlightTime(cooldown); }
    float MoneyFlightTime() const { return Extensions::CooldownFlightTime(cooldown); }

private:
    // The carried piece the front customer wants, searched from the top; -1 when none.
    int WantedIndex(ItemType wanted) const;
    void ShowCost(glm::vec3 where, int amount);
    void LayMoney(CashboxComponent& desk, const host::NodeRef& startPoint);
    static void Leave(CashboxComponent& desk, const std::shared_ptr<PeopleData>& customer);

    ZoneSubscription zones;
};
