#pragma once
#include <string>

#include "framework/systems/game_system.h"
#include "framework/systems/i_initing.h"
#include "game/production/place_component.h"
#include "game/world/editor_visibility.h"
#include "game/world/game_data.h"
#include "game/world/zone_subscription.h"
#include "host/scene/node.h"

// The player's pick-up at a material source: while the player stands in an open source's
// volume with room on the stack, a new item of the source's kind flies onto the top of the
// stack every cooldown.
class ItemSelectionSystem : public Ravlo::GameSystem, public Ravlo::IIniting {
public:
    void OnInit() override;

    void TriggerEnterCheck(host::Node& other);
    void TriggerStayCheck(host::Node& other);
    void TriggerExitCheck(host::Node& other);
    void CheckSelection(bool isCooldown);
    void TakeItem();

    static void Describe(host::Fields<ItemSelectionSystem>& fields) {
        Ravlo::GameSystem::Describe(fields);
        fields.Add("visibility", &ItemSelectionSystem::visibility);
        fields.Add("cooldown", &ItemSelectionSystem::cooldown);
        fields.AddTag("placeTag", &ItemSelectionSystem::placeTag);
    }

    InspectorType visibility = InspectorType::User;
    float cooldown = 1;  // seconds between two pick-ups
    std::string placeTag;
    double nextUpdate = 0;  // game time; double so that long sessions keep the pace
    bool isSelection = false;
    host::ComponentRef<PlaceComponent> placeComponent;

    static constexpr float flightTime = 0.25f;  // each half of the arc onto the stack

private:
    ZoneSubscription subscription;
};
