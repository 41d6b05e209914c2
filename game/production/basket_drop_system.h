#pragma once
#include <string>

#include "framework/systems/game_system.h"
#include "framework/systems/i_initing.h"
#include "game/production/basket_component.h"
#include "game/world/editor_visibility.h"
#include "game/world/extensions.h"
#include "game/world/game_data.h"
#include "game/world/zone_subscription.h"
#include "host/scene/node.h"

// The basket: while the player stands at it, the top carried item is thrown in and destroyed
// once per cooldown, with a ring above the player counting down to the next throw.
class BasketDropSystem : public Ravlo::GameSystem, public Ravlo::IIniting {
public:
    void OnInit() override;

    void TriggerEnterCheck(host::Node& other);
    void TriggerStayCheck(host::Node& other);
    void TriggerExitCheck(host::Node& other);
    void CheckDrop();
    void DropItem();

    static void Describe(host::Fields<BasketDropSystem>& fields) {
        Ravlo::GameSystem::Describe(fields);
        fields.Add("visibility", &BasketDropSystem::visibility);
        fields.Add("cooldown", &BasketDropSystem::cooldown);
        fields.AddTag("basketTag", &BasketDropSystem::basketTag);
    }

    InspectorType visibility = InspectorType::User;
    float cooldown = 1;  // entering (or a throw) to the next throw
    std::string basketTag;
    host::ComponentRef<BasketComponent> component;
    bool isDrop = false;
    double nextDrop = 0;  // game time of the armed throw

    static constexpr float shrunkScale = 0.2f;  // what is left of an item as it falls in

    // Each half of a thrown item's arc into the basket.
    float ThrowFlightTime() const { return Extensions::CooldownFlightTime(cooldown); }

private:
    host::Node* ProgressTarget() const;

    ZoneSubscription subscription;
};
