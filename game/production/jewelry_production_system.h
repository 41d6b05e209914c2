#pragma once
#include <string>

#include "framework/systems/game_system.h"
#include "framework/systems/i_initing.h"
#include "game/production/table_component.h"
#include "game/world/editor_visibility.h"
#include "game/world/game_data.h"
#include "game/world/zone_subscription.h"
#include "host/routines/routine.h"
#include "host/scene/node.h"

// The player's crafting: standing at a table whose every slot holds its amount runs a
// countdown of GameData.playerProduction seconds with a ring above the player; then the
// ingredients fly in and a piece of jewelry lands on the finished pile.
class JewelryProductionSystem : public Ravlo::GameSystem, public Ravlo::IIniting {
public:
    void OnInit() override;

    void TriggerEnterCheck(host::Node& other);
    void TriggerStayCheck(host::Node& other);
    void TriggerExitCheck(host::Node& other);
    void CheckProduction();
    bool IsProduction() const;
    void StopProduction();
    host::Routine JewelryProduction();
    // Makes the table's jewelry at its production spot and flies it onto the finished pile.
    void CreateJewelry(TableComponent& table);

    static void Describe(host::Fields<JewelryProductionSystem>& fields) {
        Ravlo::GameSystem::Describe(fields);
        fields.Add("visibility", &JewelryProductionSystem::visibility);
        fields.AddTag("tableTag", &JewelryProductionSystem::tableTag);
    }

    InspectorType visibility = InspectorType::User;
    std::string tableTag;
    double nextUpdate = 0;  // game time at which the running countdown ends
    bool isProduction = false;
    host::ComponentRef<TableComponent> tableComponent;

    static constexpr float ingredientFlightTime = 0.25f;
    static constexpr float jewelryFlightTime = 0.5f;
    static constexpr float stepWait = 0.25f;  // ingredients in -> effect -> jewelry

private:
    void ConsumeIngredients(TableComponent& table);
    host::Node* ProgressTarget() const;

    ZoneSubscription subscription;
};
