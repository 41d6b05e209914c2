/*
 * Runs the player's crafting from the zone callbacks and a routine. Entering remembers the table,
 * each stay call arms, cancels or fires the countdown, and leaving cancels it. A countdown that
 * runs out starts JewelryProduction, which takes the ingredients, waits, dispatches an effect,
 * waits again and lays the jewelry on the pile. isProduction and nextUpdate carry the countdown
 * from one call to the next, while the routine keeps its own reference to the table.
 */
#include "game/production/jewelry_production_system.h"

#include <nlohmann/json.hpp>

#include "game/production/item_flight.h"
#include "game/world/carried_stack.h"
#include "game/world/character_component.h"
#include "game/world/effect_signal.h"
#include "game/world/extensions.h"
#include "game/world/item_type_names.h"
#include "host/app/engine.h"

namespace {

// Lists kinds in list order. References whose item is gone are left out, so the array can be
// shorter than the list.
nlohmann::ordered_json KindsOf(const TableComponent::Items& items) {
    nlohmann::ordered_json kinds = nlohmann::ordered_json::array();
    for (const auto& entry : items) {
        if (const ItemComponent* item = entry.Get()) {
            kinds.push_back(ToString(item->GetItemType()));
        }
    }
    return kinds;
}

// The run report's view of every active table: open or not, each slot's queue and stock, and
// the finished pile, so that a scripted run can check the chain without a window.
nlohmann::ordered_json TablesReport(host::Engine& engine) {
    nlohmann::ordered_json tables = nlohmann::ordered_json::object();
    for (const TableComponent* table : TableComponent::Hashset(engine).Snapshot()) {
        nlohmann::ordered_json slots = nlohmann::ordered_json::array();
        for (const TableItemData& slot : table->ItemList()) {
            // Pairs that each start with a string make nlohmann build an object here, not nested
            // arrays.
            slots.push_back({{"raw", ToString(slot.ProcessedType)},
                             {"queue", slot.ConveyorItemCount()},
                             {"stock", KindsOf(slot.Item)}});
        }
        // Node names are the keys, so tables need different names to get an entry each.
        tables[table->GetNode().Name()] = {
            {"open", table->GetStatus()}, {"slots", slots}, {"pile", KindsOf(table->jewelryList)}};
    }
    return tables;
}

}  // namespace

void JewelryProductionSystem::OnInit() {
    if (game == nullptr) {
        return;
    }
    host::Engine& engine = GetEngine();
    // The lambda captures the engine and not this system, so the report does not depend on the
    // system staying alive.
    engine.SetReportSection("tables", [&engine] { return TablesReport(engine); });
    subscription.Subscribe(*game,
                           ZoneSubscription::To(*this, &JewelryProductionSystem::TriggerEnterCheck),
                           ZoneSubscription::To(*this, &JewelryProductionSystem::TriggerStayCheck),
                           ZoneSubscription::To(*this, &JewelryProductionSystem::TriggerExitCheck));
}

void JewelryProductionSystem::TriggerEnterCheck(host::Node& other) {
    if (!other.CompareTag(tableTag)) {
        return;
    }
    tableComponent = other.GetComponent<TableComponent>();
}

// The order matters: arm, check the stock again, then fire. A countdown armed in this call passes
// through the same checks as one armed earlier.
void JewelryProductionSystem::TriggerStayCheck(host::Node& other) {
    if (!other.CompareTag(tableTag)) {
        return;
    }
    if (!isProduction) {
        CheckProduction();
    }
    // An assembler may have taken stock during the countdown.
    if (isProduction && !IsProduction()) {
        StopProduction();
    }
    if (isProduction && GetEngine().Time().Due(nextUpdate)) {
        // nextUpdate stays due after this. What keeps later stay calls from starting a second run
        // for the same countdown is isProduction, which the routine clears before its first wait.
        GetEngine().Routines().Start(*this, JewelryProduction());
    }
}

void JewelryProductionSystem::TriggerExitCheck(host::Node& other) {
    if (!other.CompareTag(tableTag)) {
        return;
    }
    // This ends a countdown but not a JewelryProduction already under way, whose ingredients are
    // spent; that run still delivers its piece.
    StopProduction();
}

void JewelryProductionSystem::CheckProduction() {
    if (game == nullptr || !IsProduction()) {
        return;
    }
    const double now = GetEngine().Time().time;
    isProduction = true;
    // With now at 10 and playerProduction at 2 the stamp is 12. The ring gets the same start and
    // length, so it matches the countdown.
    nextUpdate = now + game->playerProduction;
    if (host::Node* target = ProgressTarget()) {
        Extensions::ProgressUIUpdate(*target, static_cast<float>(now), game->playerProduction);
    }
}

// True when no slot is short of its Amount. Slots needing 2 and 1 pass with 3 and 1 in stock and
// fail with 1 and 1; a slot with Amount 0 never blocks.
bool JewelryProductionSystem::IsProduction() const {
    const TableComponent* table = tableComponent.Get();
    if (table == nullptr) {
        return false;
    }
    for (const TableItemData& slot : table->ItemList()) {
        if (slot.ItemCount() < slot.Amount) {
            return false;
        }
    }
    return true;
}

// nextUpdate can keep its old value, because CheckProduction stamps it again whenever it sets
// isProduction.
void JewelryProductionSystem::StopProduction() {
    isProduction = false;
    if (host::Node* target = ProgressTarget()) {
        Extensions::ProgressUIUpdate(*target, 0, 0);
    }
}

host::Routine JewelryProductionSystem::JewelryProduction() {
    // The table is held from the start: entering another table's volume meanwhile must not
    // move this crafting's jewelry there.
    const host::ComponentRef<TableComponent> table = tableComponent;
    // Stock is taken before isProduction is cleared, so the next CheckProduction counts only what
    // is left.
    if (TableComponent* at = table.Get()) {
        ConsumeIngredients(*at);
    }
    // Clearing the flag before the waits lets the next countdown begin while this piece is still
    // being made.
    isProduction = false;
    co_await host::Wait(stepWait);
    // The reference is resolved again after each wait, since the table may be destroyed meanwhile.
    // Without a table the effect is skipped, and later the jewelry and its feedback too.
    if (TableComponent* at = table.Get()) {
        if (host::Node* point = at->ProductionPoint()) {
            GetEngine().Signals().Get<EffectSignal>().Dispatch(point->Ref(),
                                                               EffectType::JewelryProduction);
        }
    }
    co_await host::Wait(stepWait);
    TableComponent* at = table.Get();
    if (at == nullptr) {
        co_return;
    }
    CreateJewelry(*at);
    // This feedback marks the making of the piece, not its landing: the flight has only just
    // begun.
    ItemFlight::Vibrate(GetEngine(), host::HapticKind::MediumImpact);
    ItemFlight::Sound(GetEngine(), SoundKind::CraftDone);
}

void JewelryProductionSystem::ConsumeIngredients(TableComponent& table) {
    host::Node* point = table.ProductionPoint();
    if (point == nullptr) {
        return;
    }
    for (TableItemData& slot : table.ItemList()) {
        // Items leave from the back, so those that remain keep their index. A dead reference is
        // popped as well and uses up one of the Amount turns.
        for (int taken = 0; taken < slot.Amount && !slot.Item.empty(); ++taken) {
            const int n = slot.ItemCount();
            ItemComponent* item = slot.Item.back().Get();
            slot.Item.pop_back();
            if (item == nullptr) {
                continue;
            }
            // Integer division gives the item's layer, with a guard against a slot without places.
            // For n = 5 and two places the layer is 2, and Fly gets 5.
            const int layer = slot.Place.empty() ? 0 : n / static_cast<int>(slot.Place.size());
            item->GetNode().SetParent(point, true);
            // The item is out of the slot but its node lives on for the flight; the landing
            // callback destroys it, unless it is already gone.
            ItemFlight::Fly(*item, layer + 3, ingredientFlightTime, 1, 1,
                            [used = item->GetNode().Ref()]() {
                                if (host::Node* arrived = used.Get()) {
                                    ItemFlight::StopTweens(*arrived);
                                    arrived->GetScene().GetEngine().Destroy(*arrived);
                                }
                            });
        }
    }
}

void JewelryProductionSystem::CreateJewelry(TableComponent& table) {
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
    auto& list = table.JewelryList();
    // Count and parent are both read before the piece joins the list, so they describe the pile
    // beneath it; otherwise TopPoint would be choosing from a list that holds the piece itself.
    // With two pieces on the pile, Fly gets 5.
    const int count = static_cast<int>(list.size());
    jewelry->GetNode().SetParent(&CarriedStack::TopPoint(list, *pile), true);
    // JewelrySelectionSystem leaves a top piece alone while it is Flying, and the landing callback
    // sets Resting. Stopping this flight early would drop that callback and leave the mark on.
    jewelry->SetItemStage(ItemStage::Flying);
    ItemFlight::Fly(*jewelry, count + 3, jewelryFlightTime, 1, 1,
                    [landed = host::ComponentRef<ItemComponent>(jewelry)]() {
                        if (ItemComponent* arrived = landed.Get()) {
                            ItemFlight::StopTweens(arrived->GetNode());
                            arrived->SetItemStage(ItemStage::Resting);
                        }
                    });
    // The piece joins the pile while still in the air, so the next one made is stacked above it.
    list.emplace_back(jewelry);
    GetEngine().Signals().Get<EffectSignal>().Dispatch(jewelry->GetNode().Ref(),
                                                       EffectType::JewelryCreate);
}

// Null until the player is published; callers then skip the ring, and the countdown works without
// it.
host::Node* JewelryProductionSystem::ProgressTarget() const {
    const CharacterComponent* character = game != nullptr ? game->playerComponent.Get() : nullptr;
    return character != nullptr ? character->ProductionPoint() : nullptr;
}

LAPIDARY_REGISTER_COMPONENT(JewelryProductionSystem, "JewelryProductionSystem")
