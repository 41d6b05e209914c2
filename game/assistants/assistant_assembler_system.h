#pragma once
#include <memory>

#include "game/assistants/assistant_system.h"
#include "game/production/table_component.h"
#include "host/routines/routine.h"
#include "host/scene/node_ref.h"

// The assembler: crafts at its table whenever every slot holds its amount and the finished
// pile has room, after a work time counted in ticks under a progress ring.
class AssistantAssemblerSystem : public AssistantSystem {
public:
    // The walk to the table once, then waiting for a full recipe, working, crafting, again.
    enum class Stage : int {
        Start = 0,
        WalkToTable = 1,
        AwaitRecipe = 2,
        Work = 3,
        Craft = 4,
    };

    AssistantAssemblerSystem() : AssistantSystem(AssistantType::Assembler) {}

    void StageUpdate(AssistantComponent& assistantComponent, AssistantData& assistant) override;
    // Every slot holds its amount and the pile is below tableAmount.
    bool IsProduction(const TableComponent& tableComponent) const;
    // The ingredients fly into the production point, the effect plays, and the piece is made.
    host::Routine JewelryProduction(host::ComponentRef<TableComponent> tableComponent,
                                    std::shared_ptr<AssistantData> assistant);
    void CreateJewelry(TableComponent& tableComponent);

    static void Describe(host::Fields<AssistantAssemblerSystem>& fields) {
        AssistantSystem::Describe(fields);
        fields.Add("tableAmount", &AssistantAssemblerSystem::tableAmount);
        fields.Add("assistantProduction", &AssistantAssemblerSystem::assistantProduction);
    }

    int tableAmount = 10;              // no crafting while the finished pile holds this many
    float assistantProduction = 5.0f;  // seconds of work per piece

    static constexpr float ingredientFlightTime = 0.25f;
    static constexpr float jewelryFlightTime = 0.5f;
    static constexpr float stepWait = 0.25f;  // ingredients in -> effect -> jewelry

private:
    void ShowProgress(const AssistantData& assistant, float start, float length) const;
};
