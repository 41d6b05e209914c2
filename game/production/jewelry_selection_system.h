#pragma once
#include <string>

#include "framework/systems/game_system.h"
#include "framework/systems/i_initing.h"
#include "game/production/table_component.h"
#include "game/world/editor_visibility.h"
#include "game/world/extensions.h"
#include "game/world/game_data.h"
#include "game/world/zone_subscription.h"
#include "host/scene/node.h"

// The player's pick-up of finished jewelry: one landed piece per cooldown from the top of the
// table's pile onto the carried stack.
class JewelrySelectionSystem : public Ravlo::GameSystem, public Ravlo::IIniting {
public:
    void OnInit() override;

    void TriggerEnterCheck(host::Node& other);
    void TriggerStayCheck(host::Node& other);
    void TriggerExitCheck(host::Node& other);
    void CheckSelection();
    void TakeJewelry();

    static void Describe(host::Fields<JewelrySelectionSystem>& fields) {
        Ravlo::GameSystem::Describe(fields);
        fields.Add("visibility", &JewelrySelectionSystem::visibility);
        fields.Add("cooldown", &JewelrySelectionSystem::cooldown);
        fields.AddTag("jewelryTag", &JewelrySelectionSystem::jewelryTag);
    }

    InspectorType visibility = InspectorType::User;
    float cooldown = 1;  // seconds between two pick-ups
    std::string jewelryTag;
    double nextUpdate = 0;
    bool isSelection = false;
    host::ComponentRef<TableComponent> tableComponent;

    // Each half of a piece's arc from the pile onto the player's stack.
    float PickUpFlightTime() const { return Extensions::CooldownFlightTime(cooldown); }

private:
    ZoneSubscription subscription;
};
