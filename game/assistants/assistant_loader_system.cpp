/*
 * Keeps a table's slots stocked: a loader picks the emptiest slot it can serve, walks to the
 * source of that kind, carries one item home and drops it at the table. StageUpdate handles one
 * stage per call and keeps the trip's choices in AssistantData. ChooseSources has to fill Places
 * first, since the later stages index it by slot. The drop runs as a routine, and the stage
 * machine idles until DropItem sets ChooseSlot again.
 */
#include "game/assistants/assistant_loader_system.h"

#include <cstdio>
#include <glm/glm.hpp>
#include <string>

#include "game/production/item_flight.h"
#include "game/production/place_component.h"
#include "game/production/table_component.h"
#include "game/world/extensions.h"
#include "game/world/item_type_names.h"
#include "host/app/engine.h"
#include "host/scene/node.h"
#include "host/tween/tween_engine.h"

namespace {

// The registered source of the kind whose assistant point is nearest `from` (the first
// visited among equals); null when there is none.
PlaceComponent* NearestSource(host::Engine& engine, ItemType kind, glm::vec3 from) {
    PlaceComponent* nearest = nullptr;
    float best = 0;
    for (PlaceComponent* place : PlaceComponent::Hashset(engine).Snapshot()) {
        const host::Node* point = place->AssistantPoint();
        if (place->GetItemType() != kind || point == nullptr) {
            continue;
        }
        const float distance = glm::distance(point->Position(), from);
        // Strictly less, so a tie keeps the earlier place: distances 4, 2 and 2 give the second.
        if (nearest == nullptr || distance < best) {
            nearest = place;
            best = distance;
        }
    }
    return nearest;
}

}  // namespace

void AssistantLoaderSystem::OnInit() {
    for (AssistantComponent* post : AssistantComponent::Hashset(GetEngine()).Snapshot()) {
        const TableComponent* table = post->TableComponent();
        if (post->GetAssistantType() != AssistantType::Loader || table == nullptr) {
            continue;
        }
        for (const TableItemData& slot : table->ItemList()) {
            const glm::vec3 home = post->GetNode().Position();
            // Only whether a source exists matters here, and that does not depend on home;
            // ChooseSources later measures from where the assistant stands.
            if (NearestSource(GetEngine(), slot.ProcessedType, home) == nullptr) {
                std::fprintf(stderr,
                             "lapidary: warning: table %s has no source of %s; its loader %s/%s "
                             "serves the other slots\n",
                             table->GetNode().Name().c_str(), ToString(slot.ProcessedType).c_str(),
                             table->GetNode().Name().c_str(), post->GetNode().Name().c_str());
            }
        }
    }
}

void AssistantLoaderSystem::StageUpdate(AssistantComponent& post, AssistantData& assistant) {
    switch (assistant.StageOf<Stage>()) {
        case Stage::ChooseSources:
            // Done once per assistant: later trips go back to ChooseSlot, so the sources found
            // here are kept.
            ChooseSources(post, assistant);
            SetStoppingDistance(assistant);
            assistant.SetStage(Stage::ChooseSlot);
            break;
        case Stage::ChooseSlot: {
            const int slot = ChooseSlot(post, assistant);
            // No slot can be served or needs stock; the stage stays, so the next call asks again.
            if (slot < 0) {
                break;
            }
            // ChooseSlot returns only an index whose source is live, so this pointer is not null.
            const PlaceComponent* source = assistant.Places[static_cast<std::size_t>(slot)].Get();
            assistant.PlaceIndex = slot;
            assistant.Target = source->AssistantPoint();
            assistant.ItemType = source->GetItemType();
            assistant.SetStage(Stage::WalkToSource);
            break;
        }
        case Stage::WalkToSource: {
            const PlaceComponent* source =
                assistant.Places[static_cast<std::size_t>(assistant.PlaceIndex)].Get();
            if (source == nullptr) {
                assistant.SetStage(Stage::ChooseSlot);  // the source is gone: choose again
                break;
            }
            if (WalkStep(assistant, AssistantSpeed(), CharacterPose::Run, CharacterPose::None, 0,
                         &source->GetNode())) {
                assistant.SetStage(Stage::TakeItem);
            }
            break;
        }
        case Stage::TakeItem:
            // If nothing could be taken, the walk home still happens; DropItem then finds an empty
            // stack and goes straight on to the next choice.
            TakeItem(assistant);
            assistant.Target = post.HomePoint();
            assistant.SetStage(Stage::WalkHome);
            break;
        case Stage::WalkHome: {
            const ConveyorComponent* conveyor = post.ConveyorComponent();
            if (WalkStep(assistant, AssistantSpeed() / carryingPace, CharacterPose::TakeRun,
                         CharacterPose::Take, 0,
                         conveyor != nullptr ? &conveyor->GetNode() : nullptr)) {
                assistant.SetStage(Stage::StartDrop);
            }
            break;
        }
        case Stage::StartDrop: {
            // Set before the routine starts: Dropping has no case here, so calls do nothing until
            // DropItem ends. Set afterwards, it could overwrite the ChooseSlot of a routine that
            // had already finished, and the loader would stall.
            assistant.SetStage(Stage::Dropping);
            for (const std::shared_ptr<AssistantData>& held : post.AssistantList()) {
                if (held.get() == &assistant) {
                    GetEngine().Routines().Start(*this, DropItem(&post, held));
                    break;
                }
            }
            break;
        }
        default:
            break;
    }
}

void AssistantLoaderSystem::ChooseSources(AssistantComponent& post,
                                          AssistantData& assistant) const {
    assistant.Places.clear();
    const TableComponent* table = post.TableComponent();
    const host::Node* node = assistant.Transform.Get();
    if (table == nullptr || node == nullptr) {
        return;
    }
    for (const TableItemData& slot : table->ItemList()) {
        // A null is stored too, so that Places[i] keeps matching slot i.
        assistant.Places.emplace_back(
            NearestSource(GetEngine(), slot.ProcessedType, node->Position()));
    }
}

int AssistantLoaderSystem::ChooseSlot(const AssistantComponent& post,
                                      const AssistantData& assistant) const {
    const TableComponent* table = post.TableComponent();
    if (table == nullptr) {
        return -1;
    }
    const std::vector<TableItemData>& slots = table->ItemList();
    int chosen = -1;
    int lowest = 0;
    for (std::size_t i = 0; i < slots.size() && i < assistant.Places.size(); ++i) {
        if (assistant.Places[i].Get() == nullptr) {
            continue;  // nothing in the scene makes this slot's kind
        }
        const int stock = slots[i].ItemCount();
        // Ties go to the earlier slot: stocks 3, 1, 1 give slot 1, or slot 2 if slot 1 has no
        // source.
        if (chosen < 0 || stock < lowest) {
            chosen = static_cast<int>(i);
            lowest = stock;
        }
    }
    // When even the lowest stock has reached tableAmount, so has every slot with a source, and -1
    // says there is nothing to fetch.
    return chosen >= 0 && lowest < tableAmount ? chosen : -1;
}

void AssistantLoaderSystem::TakeItem(AssistantData& assistant) {
    const PlaceComponent* source =
        assistant.Places[static_cast<std::size_t>(assistant.PlaceIndex)].Get();
    const host::Node* spawn = source != nullptr ? source->SpawnPoint() : nullptr;
    if (spawn == nullptr || game == nullptr) {
        return;
    }
    ItemComponent* item =
        ItemFlight::Create(GetEngine(), *game, assistant.ItemType, spawn->Position());
    if (item == nullptr) {
        return;
    }
    // The item joins the load before the flight because Fly takes the count that Carry returns.
    const int count = Carry(assistant, *item);
    // Copied out so that the callback holds handles only and does not rely on the assistant when
    // the item lands.
    const host::ComponentRef<CharacterComponent> carrier = assistant.Component;
    ItemFlight::Fly(*item, count, cooldown, 1, 1, [flying = item->GetNode().Ref(), carrier] {
        if (host::Node* node = flying.Get()) {
            ItemFlight::StopTweens(*node);
        }
        if (const CharacterComponent* character = carrier.Get()) {
            Extensions::PeopleAnimation(character->Animator(), CharacterPose::Take, 0);
        }
    });
}

host::Routine AssistantLoaderSystem::DropItem(host::ComponentRef<AssistantComponent> post,
                                              std::shared_ptr<AssistantData> assistant) {
    const int carried = assistant->Items.Count();
    // The waits share out dropTime: four items wait a quarter of it each. The test keeps an empty
    // load from dividing by zero.
    const float step = carried > 0 ? dropTime / static_cast<float>(carried) : 0.0f;
    while (!assistant->Items.Empty()) {
        // Popping first means that each pass shortens the load, so the skips below cannot loop
        // forever.
        const host::ComponentRef<ItemComponent> top = assistant->Items.Pop();
        ItemComponent* item = top.Get();
        // Looked up on each pass, since the post or its table may go during the wait.
        AssistantComponent* at = post.Get();
        TableComponent* table = at != nullptr ? at->TableComponent() : nullptr;
        TableItemData* slot = table != nullptr ? table->SlotForRaw(assistant->ItemType) : nullptr;
        if (item == nullptr) {
            continue;
        }
        host::Node* place = slot != nullptr ? slot->NextConveyorPoint() : nullptr;
        if (place == nullptr) {
            GetEngine().Destroy(item->GetNode());  // nowhere on the table takes it
            continue;
        }
        const int layer = TableItemData::Layer(slot->ConveyorPlace, slot->ConveyorItem);
        item->GetNode().SetParent(place, true);
        item->SetItemStage(ItemStage::Flying);
        ItemFlight::Fly(*item, layer + 3, dropFlightTime, 1, 1,
                        [landed = host::ComponentRef<ItemComponent>(item)] {
                            if (ItemComponent* arrived = landed.Get()) {
                                ItemFlight::StopTweens(arrived->GetNode());
                                arrived->SetItemStage(ItemStage::Resting);
                            }
                        });
        // Added before the wait, so that the next pass picks its place and layer with this item
        // counted.
        slot->ConveyorItem.emplace_back(item);
        co_await host::Wait(step);
    }
    Pose(*assistant, CharacterPose::None, 0);
    // This ends Dropping. It is reached even when the table is gone, because the loop then just
    // empties the load.
    assistant->SetStage(Stage::ChooseSlot);
}

LAPIDARY_REGISTER_COMPONENT(AssistantLoaderSystem, "AssistantLoaderSystem")
