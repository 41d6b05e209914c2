#pragma once
#include <string>

#include "framework/systems/game_system.h"
#include "framework/systems/i_initing.h"
#include "framework/systems/i_updating.h"
#include "game/production/conveyor_component.h"
#include "game/production/table_component.h"
#include "game/world/editor_visibility.h"
#include "game/world/game_data.h"
#include "game/world/item_component.h"
#include "game/world/zone_subscription.h"
#include "host/routines/routine.h"
#include "host/scene/node.h"

// The conveyors: the player's drop of accepted raw items into the slot queues, and the tick
// that takes one queued item at a time along the belt, swaps it for the processed kind and
// lays it on the table's stock.
class ConveyorWorkSystem : public Ravlo::GameSystem,
                           public Ravlo::IIniting,
                           public Ravlo::IUpdating {
public:
    void OnInit() override;
    void OnUpdate() override;

    void TriggerEnterCheck(host::Node& other);
    void CheckDrop();
    host::Routine DropItem();
    void StageUpdate(ConveyorComponent& conveyorComponent, ItemComponent& itemComponent);

    static void Describe(host::Fields<ConveyorWorkSystem>& fields) {
        Ravlo::GameSystem::Describe(fields);
        fields.Add("visibility", &ConveyorWorkSystem::visibility);
        fields.Add("cooldown", &ConveyorWorkSystem::cooldown);
        fields.AddTag("conveyorTag", &ConveyorWorkSystem::conveyorTag);
    }

    InspectorType visibility = InspectorType::User;
    float cooldown = 0.25f;  // one tick, and the base of the stage durations
    std::string conveyorTag;
    host::ComponentRef<TableComponent> tableComponent;
    host::ComponentRef<ConveyorComponent> component;
    bool isDrop = false;
    double nextUpdate = 0;  // game time of the next tick

    static constexpr float dropRunTime = 0.5f;  // a whole drop run, whatever its length
    static constexpr float queueFlightTime = 0.25f;
    static constexpr float tableFlightTime = 0.5f;

private:
    // One step of a drop run on carried item i: true when the item went to a queue (the run
    // then waits), false when it stays on the stack.
    bool DropOne(int i, int runCount);
    // The queued item the conveyor takes next, taken out of every queue of its table.
    ItemComponent* ChooseItem(const ConveyorComponent& conveyor);
    host::Node* BeltPoint(const ConveyorComponent& conveyor, std::size_t index) const;
    void Process(ConveyorComponent& conveyor, ItemComponent& raw);
    void LayOnTable(ConveyorComponent& conveyor, ItemComponent& item);

    ZoneSubscription subscription;
};
