/*
 * Drives an assembler through a stage machine: it walks to its table once, then waits for a
 * complete recipe, works for assistantProduction and starts a crafting routine. StageUpdate
 * handles one stage per call, and asks IsProduction before, during and after the work.
 * JewelryProduction empties the slots of their ingredients and, two waits later, has CreateJewelry
 * add the piece to the pile, whose size in turn decides whether work may go on.
 */
#include "game/assistants/assistant_assembler_system.h"

#include "game/production/item_flight.h"
#include "game/world/carried_stack.h"
#include "game/world/effect_signal.h"
#include "game/world/extensions.h"
#include "host/app/engine.h"
#include "host/scene/node.h"

void AssistantAssemblerSystem::StageUpdate(AssistantComponent& post, AssistantData& assistant) {
    TableComponent* table = post.TableComponent();
    if (table == nullptr) {
        return;
    }
    switch (assistant.StageOf<Stage>()) {
        case Stage::Start:
            SetStoppingDistance(assistant);
            assistant.Target = post.HomePoint();
            assistant.SetStage(Stage::WalkToTable);
            break;
        case Stage::WalkToTable:
            // This walk keeps the speed the assistant was hired with.
            if (WalkStep(assistant, -1, CharacterPose::Run, CharacterPose::None, 0,
                         table->ProductionPoint())) {
                assistant.SetStage(Stage::AwaitRecipe);
            }
            break;
        case Stage::AwaitRecipe:
            if (IsProduction(*table)) {
                // Starting from zero means that work broken off earlier does not count. The ring
                // gets the full work time as its length.
                assistant.Timer = 0;
                ShowProgress(assistant, static_cast<float>(GetEngine().Time().time),
                             assistantProduction);
                assistant.SetStage(Stage::Work);
            }
            break;
        case Stage::Work:
            // The recipe can fail in mid-work, for instance when the pile fills up; two zeros then
            // clear the ring.
            if (!IsProduction(*table)) {
                ShowProgress(assistant, 0, 0);
                assistant.SetStage(Stage::AwaitRecipe);
                break;
            }
            // Work is counted in whole steps of cooldown: were that 0.25, the default 5 seconds
            // would be reached on the 20th step.
            assistant.Timer += cooldown;
            if (assistant.Timer >= assistantProduction) {
                assistant.SetStage(Stage::Craft);
            }
            break;
        case Stage::Craft:
            // Craft runs on a later call than Work, so the recipe is checked again. The list is
            // searched because the routine takes the shared pointer.
            if (IsProduction(*table)) {
                for (const std::shared_ptr<AssistantData>& held : post.AssistantList()) {
                    if (held.get() == &assistant) {
                        GetEngine().Routines().Start(*this, JewelryProduction(table, held));
                    }
                }
            }
            assistant.SetStage(Stage::AwaitRecipe);
            break;
        default:
            break;
    }
}

bool AssistantAssemblerSystem::IsProduction(const TableComponent& table) const {
    // With the default limit of 10, nine pieces let the work go on and ten stop it. A piece counts
    // once CreateJewelry lists it, even in flight.
    if (static_cast<int>(table.jewelryList.size()) >= tableAmount) {
        return false;
    }
    for (const TableItemData& slot : table.ItemList()) {
        if (slot.ItemCount() < slot.Amount) {
            return false;
        }
    }
    return true;
}

host::Routine AssistantAssemblerSystem::JewelryProduction(
    host::ComponentRef<TableComponent> tableComponent,
    std::shared_ptr<AssistantData> /*assistant*/) {
    // The table is looked up again after each wait, since it may be gone by then.
    TableComponent* table = tableComponent.Get();
    host::Node* point = table != nullptr ? table->ProductionPoint() : nullptr;
    if (point == nullptr) {
        co_return;
    }
    for (TableItemData& slot : table->ItemList()) {
        for (int taken = 0; taken < slot.Amount && !slot.Item.empty(); ++taken) {
            const int layer = TableItemData::Layer(slot.Place, slot.Item);
            ItemComponent* item = slot.Item.back().Get();
            slot.Item.pop_back();
            // A dead item still uses up one of the Amount: with Amount 2 and one dead, a single
            // item flies.
            if (item == nullptr) {
                continue;
            }
            item->GetNode().SetParent(point, true);
            ItemFlight::Fly(*item, layer + 3, ingredientFlightTime, 1, 1,
                            [used = item->GetNode().Ref()] {
                                if (host::Node* arrived = used.Get()) {
                                    ItemFlight::StopTweens(*arrived);
                                    arrived->GetScene().GetEngine().Destroy(*arrived);
                                }
                            });
        }
    }
    // stepWait equals ingredientFlightTime, so the effect is due about when the ingredients land;
    // the piece follows after another 0.25 seconds.
    co_await host::Wait(stepWait);
    if (TableComponent* at = tableComponent.Get()) {
        if (host::Node* production = at->ProductionPoint()) {
            GetEngine().Signals().Get<EffectSignal>().Dispatch(production->Ref(),
                                                               EffectType::JewelryProduction);
        }
    }
    co_await host::Wait(stepWait);
    if (TableComponent* at = tableComponent.Get()) {
        CreateJewelry(*at);
    }
}

void AssistantAssemblerSystem::CreateJewelry(TableComponent& table) {
    host::Node* from = table.ProductionPoint();
    host::Node* pile = table.JewelryPoint();
    if (from == nullptr || pile == nullptr || game == nullptr) {
        return;
    }
    ItemComponent* jewelry =
        ItemFlight::Create(GetEngine(), *game, table.GetTableType(), from->Position());
    if (jewelry == nullptr) {
        return;
    }
    TableComponent::Items& list = table.JewelryList();
    const int count = static_cast<int>(list.size());
    jewelry->GetNode().SetParent(&CarriedStack::TopPoint(list, *pile), true);
    jewelry->SetItemStage(ItemStage::Flying);
    ItemFlight::Fly(*jewelry, count + 3, jewelryFlightTime, 1, 1,
                    [landed = host::ComponentRef<ItemComponent>(jewelry)] {
                        if (ItemComponent* arrived = landed.Get()) {
                            ItemFlight::StopTweens(arrived->GetNode());
                            arrived->SetItemStage(ItemStage::Resting);
                        }
                    });
    // Listed at once, not on landing, so that IsProduction counts it. This must stay after the
    // TopPoint call, which has to see only the earlier pieces.
    list.emplace_back(jewelry);
    GetEngine().Signals().Get<EffectSignal>().Dispatch(jewelry->GetNode().Ref(),
                                                       EffectType::JewelryCreate);
}

void AssistantAssemblerSystem::ShowProgress(const AssistantData& assistant, float start,
                                            float length) const {
    const CharacterComponent* character = assistant.Component.Get();
    // Without a character or a progress point, the work goes on without a ring.
    if (host::Node* point = character != nullptr ? character->ProgressPoint() : nullptr) {
        Extensions::ProgressUIUpdate(*point, start, length);
    }
}

LAPIDARY_REGISTER_COMPONENT(AssistantAssemblerSystem, "AssistantAssemblerSystem")
