#pragma once
#include <string>

#include "framework/systems/game_system.h"
#include "framework/systems/i_initing.h"
#include "game/sales/start_pack_component.h"
#include "game/world/editor_visibility.h"
#include "game/world/game_data.h"
#include "game/world/zone_subscription.h"

// Lays out the starting capital on the start pack, hands it to the player item by item, and
// remembers across launches how much has been taken. Also sets the worth of one money item.
class StartPackSystem : public Ravlo::GameSystem, public Ravlo::IIniting {
public:
    void OnInit() override;

    void TriggerEnterCheck(host::Node& other);
    void TriggerStayCheck(host::Node& other);
    void TriggerExitCheck(host::Node& other);
    void MoneyCreate(StartPackComponent& pack);
    void CheckSelection(bool isCooldown);
    void MoneySelection();

    static void Describe(host::Fields<StartPackSystem>& fields) {
        Ravlo::GameSystem::Describe(fields);
        fields.Add("visibility", &StartPackSystem::visibility);
        fields.Add("startMoney", &StartPackSystem::startMoney);
        fields.Add("oneMoneyPack", &StartPackSystem::oneMoneyPack);
        fields.Add("cooldown", &StartPackSystem::cooldown);
        fields.AddTag("packTag", &StartPackSystem::packTag);
        fields.Add("nextUpdate", &StartPackSystem::nextUpdate);
        fields.Add("isSelection", &StartPackSystem::isSelection);
    }

    InspectorType visibility = InspectorType::User;
    int startMoney = 50;    // money items in a full pack
    int oneMoneyPack = 5;   // the worth of one money item
    float cooldown = 0.1f;  // pacing of the pick-up
    std::string packTag;
    double nextUpdate = 0;
    bool isSelection = false;                          // the next take is armed
    host::ComponentRef<StartPackComponent> component;  // pack of the volume entered last

    static constexpr float layTime = 0.25f;   // each half of an item's flight onto the pack
    static constexpr float takeTime = 0.2f;   // each half of its flight into the player
    static constexpr float takeScale = 0.2f;  // the size it shrinks to on the way

private:
    ZoneSubscription zones;
};
