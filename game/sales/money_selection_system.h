#pragma once
#include <string>

#include "framework/systems/game_system.h"
#include "framework/systems/i_initing.h"
#include "game/sales/cashbox_component.h"
#include "game/world/editor_visibility.h"
#include "game/world/game_data.h"
#include "game/world/zone_subscription.h"

// Hands the money lying on a desk to the player standing in the desk's money volume: fast
// while the pile is high, slower for the last few items.
class MoneySelectionSystem : public Ravlo::GameSystem, public Ravlo::IIniting {
public:
    void OnInit() override;

    void TriggerEnterCheck(host::Node& other);
    void TriggerStayCheck(host::Node& other);
    void MoneySelection();

    static void Describe(host::Fields<MoneySelectionSystem>& fields) {
        Ravlo::GameSystem::Describe(fields);
        fields.Add("visibility", &MoneySelectionSystem::visibility);
        fields.Add("cooldown", &MoneySelectionSystem::cooldown);
        fields.AddTag("moneyTag", &MoneySelectionSystem::moneyTag);
        fields.Add("nextUpdate", &MoneySelectionSystem::nextUpdate);
    }

    InspectorType visibility = InspectorType::User;
    float cooldown = 1.0f;  // pacing of the pick-up
    std::string moneyTag;
    double nextUpdate = 0;
    host::ComponentRef<CashboxComponent> cashboxComponent;  // desk of the volume entered last

    static constexpr float takeTime = 0.2f;   // each half of an item's flight into the player
    static constexpr float takeScale = 0.2f;  // the size it shrinks to on the way

private:
    ZoneSubscription zones;
};
