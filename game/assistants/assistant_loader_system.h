#pragma once
#include <memory>

#include "framework/systems/i_initing.h"
#include "game/assistants/assistant_system.h"
#include "host/routines/routine.h"
#include "host/scene/node_ref.h"

// The loader: fetches one item at a time of the material its table is shortest of, from the
// nearest source of that kind, and unloads it onto the slot's conveyor queue at its post.
class AssistantLoaderSystem : public AssistantSystem, public Ravlo::IIniting {
public:
    AssistantLoaderSystem() : AssistantSystem(AssistantType::Loader) {}

    // One trip: a source chosen for every slot once, then per trip a slot, the walk there,
    // one item, the walk home and the unloading.
    enum class Stage : int {
        Dropping = -1,  // DropItem runs; it sets ChooseSlot when done
        ChooseSources = 0,
        ChooseSlot = 1,
        WalkToSource = 2,
        TakeItem = 3,
        WalkHome = 4,
        StartDrop = 5,
    };

    // Warns once per loader post whose table has a slot no source in the scene can supply;
    // such a loader serves the table's other slots.
    void OnInit() override;
    void StageUpdate(AssistantComponent& assistantComponent, AssistantData& assistant) override;
    // Lays every carried item onto its slot's conveyor queue, top first, within half a second,
    // then sends the loader out again.
    host::Routine DropItem(host::ComponentRef<AssistantComponent> assistantComponent,
                           std::shared_ptr<AssistantData> assistant);

    static void Describe(host::Fields<AssistantLoaderSystem>& fields) {
        AssistantSystem::Describe(fields);
        fields.Add("tableAmount", &AssistantLoaderSystem::tableAmount);
    }

    int tableAmount = 20;  // a slot with this much table stock needs no material

    static constexpr float dropTime = 0.5f;         // for all the carried items together
    static constexpr float dropFlightTime = 0.25f;  // each half of an unloaded item's flight

private:
    // Stage 0: the nearest source of every slot's kind, whether it is open or not.
    void ChooseSources(AssistantComponent& post, AssistantData& assistant) const;
    // Stage 1: the slot with the lowest table stock (the first among equals) if it is below
    // tableAmount; -1 when no slot with a source needs material.
    int ChooseSlot(const AssistantComponent& post, const AssistantData& assistant) const;
    void TakeItem(AssistantData& assistant);
};
