#include "game/autoplay/autoplay_system.h"

#include <algorithm>
#include <cstdio>

#include "framework/data/item_loading_data.h"
#include "framework/utilities/math_extensions.h"
#include "game/autoplay/run_tools.h"
#include "game/production/basket_component.h"
#include "game/production/conveyor_component.h"
#include "game/production/place_component.h"
#include "game/production/table_component.h"
#include "game/sales/cashbox_component.h"
#include "game/sales/start_pack_component.h"
#include "game/tutorial/tutorial_system.h"
#include "game/unlocking/assistant_ui_component.h"
#include "game/unlocking/price_text.h"
#include "game/unlocking/unlock_assistant_component.h"
#include "game/unlocking/upgrade_component.h"
#include "game/unlocking/upgrade_ui_component.h"
#include "game/unlocking/upgrade_ui_system.h"
#include "game/world/item_component.h"
#include "game/world/money_place.h"
#include "game/world/unlockable_object.h"
#include "host/app/engine.h"
#include "host/app/exit_code.h"
#include "host/input/input_module.h"
#include "host/navigation_scene/navigation_module.h"
#include "host/scene/template.h"
#include "host/ui/ui_button.h"
#include "host/ui/ui_rect.h"

namespace {

constexpr int kTutorialDone = TutorialSystem::completedStep;
// A desk's money is fetched once this much lies there, or whenever there is nothing better.
constexpr int kCollectAtLeast = 8;
// Pieces made ahead for a table nobody is asking for.
constexpr int kAheadPile = 2;

template <class T>
T* As(const host::ComponentRef<host::Component>& subject) {
    // Null both when the subject is gone and when it is of another type, so callers need one check
    // only.
    return dynamic_cast<T*>(subject.Get());
}

// What a slot has or will have without another delivery: its stock, its queue, and the item
// on its table's belt.
using Conveyors = host::InstanceSet<ConveyorComponent>::View;

int Stock(const TableComponent& table, const TableItemData& slot, const Conveyors& conveyors) {
    int count = slot.ItemCount() + slot.ConveyorItemCount();
    for (ConveyorComponent* conveyor : conveyors) {
        const ItemComponent* belt = conveyor->ItemProduction();
        if (conveyor->TableComponent() == &table && belt != nullptr &&
            (belt->GetItemType() == slot.Type || belt->GetItemType() == slot.ProcessedType)) {
            ++count;
        }
    }
    return count;
}

int Stock(host::Engine& engine, const TableComponent& table, const TableItemData& slot) {
    return Stock(table, slot, ConveyorComponent::Hashset(engine).Snapshot());
}

const char* ErrandName(AutoplaySystem::Errand errand) {
    using E = AutoplaySystem::Errand;
    switch (errand) {
        case E::None:
            return "none";
        case E::Follow:
            return "follow the tutorial";
        case E::StartPack:
            return "take the start pack";
        case E::Buy:
            return "buy";
        case E::Upgrade:
            return "upgrade";
        case E::Collect:
            return "collect money";
        case E::Sell:
            return "sell";
        case E::Pick:
            return "pick up jewelry";
        case E::Craft:
            return "craft";
        case E::Feed:
            return "feed a conveyor";
        case E::Fetch:
            return "fetch material";
        case E::Basket:
            return "empty the stack";
    }
    return "";
}

}  // namespace

void AutoplaySystem::OnInit() {
    host::Engine& engine = GetEngine();
    active = RunTools::Of(engine).autoplay;
    if (!active) {
        return;
    }
    for (UnlockableObject* object : engine.GetScene().FindComponents<UnlockableObject>(true)) {
        purchases.emplace_back(object);
    }
    tutorial = engine.GetScene().FindComponent<TutorialSystem>(true);
    engine.SetReportSection("autoplay", [self = host::ComponentRef<AutoplaySystem>(this)] {
        nlohmann::ordered_json section = nlohmann::ordered_json::object();
        if (const AutoplaySystem* bot = self.Get()) {
            section["playing"] = bot->active;
            section["finished"] = bot->finished;
            section["errand"] = ErrandName(bot->errand.kind);
            const host::Node* goal = bot->errand.goal.Get();
            section["goal"] = goal != nullptr ? nlohmann::ordered_json(goal->Path()) : nullptr;
        }
        return section;
    });
    if (auto* found = engine.GetScene().FindComponent<BasketComponent>(true)) {
        basket = found->GetNode().Ref();
    }
    if (auto* found = engine.GetScene().FindComponent<UpgradeComponent>(true)) {
        upgradeSpot = found->GetNode().Ref();
    }
}

void AutoplaySystem::OnUpdate() {
    if (!active || player == nullptr || game == nullptr) {
        return;
    }
    host::Engine& engine = GetEngine();
    if (PersonTookOver()) {
        HandBack();
        return;
    }
    if (EverythingOpen()) {
        finished = true;
        char line[96];
        std::snprintf(line, sizeof line, "autoplay: everything is open after %.1f s of game time",
                      engine.Time().frameTime);
        if (RunTools::Of(engine).endWhenDone) {
            engine.RequestExit(host::ExitCode::kDone, line);
        }
        HandBack();
        return;
    }
    if (asideUntil > engine.Time().frameTime) {
        engine.Input().SetOverride(asideDirection);
        return;
    }
    if (errand.kind == Errand::None || Done()) {
        Plan();
    }
    Drive();
}

bool AutoplaySystem::PersonTookOver() const {
    // Headless runs have no person; the window fills this state from the devices.
    const host::InputState& input = GetEngine().Input().State();
    const auto& keys = input.keys;
    // The stick has to be pushed past 0.3 of its range, so one resting slightly off centre does
    // not end the autoplay.
    return keys.w || keys.a || keys.s || keys.d || keys.up || keys.down || keys.left ||
           keys.right || input.pointer.pressed ||
           (input.gamepad.connected && glm::length(input.gamepad.leftStick) > 0.3f);
}

void AutoplaySystem::HandBack() {
    // Only OnInit sets this to true, so handing back is final for the run.
    active = false;
    // No value removes the override altogether; the zero vector used in Drive keeps it and holds
    // the player still.
    GetEngine().Input().SetOverride(std::nullopt);
}

bool AutoplaySystem::EverythingOpen() const {
    if (player == nullptr || player->tutorial < kTutorialDone) {
        return false;
    }
    for (const auto& ref : purchases) {
        const UnlockableObject* object = ref.Get();
        // An object that no longer exists does not hold up the end.
        if (object != nullptr && !object->GetStatus()) {
            return false;
        }
    }
    return true;
}

// ---- planning -------------------------------------------------------------------------------

void AutoplaySystem::Set(Errand kind, host::Node* goal, host::Component* subject, ItemType item,
                         int count) {
    const double now = GetEngine().Time().frameTime;
    errand = Task{};
    errand.kind = kind;
    errand.goal = goal != nullptr ? goal->Ref() : host::NodeRef();
    errand.subject = subject;
    errand.item = item;
    errand.count = count;
    errand.started = now;
    errand.lastChange = now;
    Signature(errand.signature);
    corners.clear();
    lastPlan = -1;
}

void AutoplaySystem::Plan() {
    errand = Task{};
    if (PlanFollow()) {
        return;
    }
    for (StartPackComponent* pack : StartPackComponent::Hashset(GetEngine()).Snapshot()) {
        if (pack->GetMoneyCount() > 0) {
            Set(Errand::StartPack, &pack->GetNode(), pack);
            return;
        }
    }
    if (PlanBuy() || PlanUpgrade() || PlanSell() || PlanCollect(kCollectAtLeast)) {
        return;
    }
    for (ItemType wanted : Wanted()) {
        if (PlanMake(wanted)) {
            return;
        }
    }
    if (PlanCollect(1) || PlanMakeAhead() || PlanBasket()) {
        return;
    }
    Set(Errand::None, nullptr, nullptr);
}

bool AutoplaySystem::PlanFollow() {
    const TutorialSystem* guide = tutorial.Get();
    host::Node* target = guide != nullptr ? guide->Target() : nullptr;
    if (target == nullptr || player->tutorial >= kTutorialDone) {
        return false;
    }
    // A pointer at a zone the balance cannot pay yet would keep the bot paying in dribbles and
    // earning nothing: it earns first, and buys by its own plan.
    for (const auto& ref : purchases) {
        const UnlockableObject* object = ref.Get();
        if (object != nullptr && object->UnlockPoint() == target &&
            object->GetPrice() > Balance()) {
            return false;
        }
    }
    Set(Errand::Follow, target, nullptr);
    return true;
}

UnlockableObject* AutoplaySystem::NextOpening() const {
    UnlockableObject* next = nullptr;
    for (const auto& ref : purchases) {
        UnlockableObject* object = ref.Get();
        if (object == nullptr || object->GetStatus() ||
            object->GetOpeningNumber() > player->openObjectNumber) {
            continue;
        }
        const host::Node* zone = object->UnlockPoint();
        if (zone == nullptr || !zone->ActiveInHierarchy()) {
            continue;
        }
        // A hire spot stays where it is while its marking is hidden.
        const auto* spot = dynamic_cast<const UnlockAssistantComponent*>(object);
        if (spot != nullptr && !spot->IsOffered()) {
            continue;
        }
        if (next == nullptr || object->GetOpeningNumber() < next->GetOpeningNumber()) {
            next = object;
        }
    }
    return next;
}

bool AutoplaySystem::PlanBuy() {
    UnlockableObject* next = NextOpening();
    // Only the next opening counts. If it is too dear, a cheaper one further on is not bought in
    // its place, so the money is saved up.
    if (next == nullptr || next->GetPrice() > Balance()) {
        return false;
    }
    Set(Errand::Buy, next->UnlockPoint(), next);
    return true;
}

int AutoplaySystem::UpgradeChoice(const std::vector<int>& prices) const {
    // With nothing offered to save for, all the money is spare.
    const UnlockableObject* next = NextOpening();
    int choice = -1;
    for (std::size_t i = 0; i < prices.size(); ++i) {
        const int price = prices[i];
        if (price <= 0 || price > Balance() || (next != nullptr && 3 * price >= next->GetPrice())) {
            continue;
        }
        if (choice < 0 || price < prices[static_cast<std::size_t>(choice)]) {
            choice = static_cast<int>(i);
        }
    }
    return choice;
}

// The live one, or null. Found once: a walk of the whole scene at every plan was a tenth of
// a whole-game run.
const UpgradeUISystem* AutoplaySystem::Shop() {
    if (!shop) {
        shop = GetEngine().GetScene().FindComponent<UpgradeUISystem>(true);
    }
    const UpgradeUISystem* found = shop.Get();
    return found != nullptr && found->IsActiveAndEnabled() ? found : nullptr;
}

bool AutoplaySystem::PlanUpgrade() {
    host::Node* spot = upgradeSpot.Get();
    if (spot == nullptr || !spot->ActiveInHierarchy()) {
        return false;
    }
    const UpgradeUISystem* upgrades = Shop();
    if (upgrades == nullptr) {
        return false;
    }
    // The panel's prices, as the spot's system sets them: a level dearer for each one taken.
    std::vector<int> prices;
    for (std::size_t i = 0; i < UpgradeUISystem::upgradeCount; ++i) {
        const int level = i < player->playerUpgrades.size() ? player->playerUpgrades[i] : 0;
        prices.push_back(upgrades->upgradePriceStart + upgrades->upgradePricePlus * level);
    }
    if (UpgradeChoice(prices) < 0) {
        return false;
    }
    Set(Errand::Upgrade, spot, nullptr);
    return true;
}

// On the spot, with the panel up: the price each button shows is what it charges, so the
// choice is made on the shown prices; once the rule allows none, the panel is closed.
void AutoplaySystem::DriveUpgrade() {
    host::Engine& engine = GetEngine();
    const double now = engine.Time().frameTime;
    // A panel pops in over half a second; a press waits until it stands still. The waits are
    // told first: finding the panel walks the whole scene.
    if (now - errand.lastChange < 0.7 || now - lastPress < 0.3) {
        return;
    }
    const UpgradeUIComponent* panel = nullptr;
    for (UpgradeUIComponent* open : engine.GetScene().FindComponents<UpgradeUIComponent>()) {
        panel = open;
    }
    if (panel == nullptr) {
        return;
    }
    std::vector<int> prices;
    for (const auto& label : panel->PriceTexts()) {
        prices.push_back(PriceText::Read(label.Get()).value_or(0));
    }
    const int choice = UpgradeChoice(prices);
    lastPress = now;
    host::UiButton* button = nullptr;
    if (choice >= 0 && static_cast<std::size_t>(choice) < panel->UpgradeButtons().size()) {
        button = panel->UpgradeButtons()[static_cast<std::size_t>(choice)].Get();
    } else {
        button = panel->ExitButton().Get();
        errand.count = 1;  // the panel is being closed: the errand is over
    }
    if (button != nullptr) {
        Press(*button);
    }
}

// A post is hired in one go on its panel, at the price the panel shows.
void AutoplaySystem::DriveHire() {
    host::Engine& engine = GetEngine();
    const double now = engine.Time().frameTime;
    if (now - errand.lastChange < 0.7 || now - lastPress < 0.3) {
        return;  // as for an upgrade, the waits before the walk for the panel
    }
    const AssistantUIComponent* panel = nullptr;
    for (AssistantUIComponent* open : engine.GetScene().FindComponents<AssistantUIComponent>()) {
        panel = open;
    }
    if (panel == nullptr) {
        return;
    }
    const std::optional<int> price = PriceText::Read(panel->PriceText());
    host::UiButton* button = panel->Button();
    if (!price || *price > Balance() || button == nullptr) {
        return;
    }
    lastPress = now;
    Press(*button);
}

int AutoplaySystem::SalePrice(ItemType kind) const {
    for (const ItemLoadingData& entry : game->itemData) {
        const host::Template* shape = entry.Type == kind ? entry.Prefab.Get() : nullptr;
        if (shape == nullptr || !shape->root.contains("components")) {
            continue;
        }
        for (const auto& component : shape->root["components"]) {
            if (component.value("class", "") == "ItemComponent" && component.contains("fields")) {
                return component["fields"].value("price", 0);
            }
        }
    }
    return 0;
}

std::vector<CashboxComponent*> AutoplaySystem::DesksByWorth() const {
    std::vector<std::pair<int, CashboxComponent*>> worth;
    for (CashboxComponent* desk : CashboxComponent::Hashset(GetEngine()).Snapshot()) {
        if (desk->GetStatus() && !desk->PeopleList().empty() && desk->PeopleList().front()) {
            worth.emplace_back(SalePrice(desk->PeopleList().front()->ItemType), desk);
        }
    }
    // Stable: desks whose front customers pay the same keep the registry's order.
    std::stable_sort(worth.begin(), worth.end(),
                     [](const auto& a, const auto& b) { return a.first > b.first; });
    std::vector<CashboxComponent*> desks;
    for (const auto& entry : worth) {
        desks.push_back(entry.second);
    }
    return desks;
}

std::vector<ItemType> AutoplaySystem::Wanted() const {
    std::vector<ItemType> wanted;
    for (CashboxComponent* desk : DesksByWorth()) {
        const ItemType kind = desk->PeopleList().front()->ItemType;
        if (std::find(wanted.begin(), wanted.end(), kind) == wanted.end()) {
            wanted.push_back(kind);
        }
    }
    return wanted;
}

bool AutoplaySystem::PlanSell() {
    for (CashboxComponent* desk : DesksByWorth()) {
        const ItemType kind = desk->PeopleList().front()->ItemType;
        if (Carried(kind) > 0) {
            Set(Errand::Sell, desk->TriggerPoint(), desk, kind);
            return true;
        }
    }
    return false;
}

bool AutoplaySystem::PlanCollect(int atLeast) {
    CashboxComponent* richest = nullptr;
    for (CashboxComponent* desk : CashboxComponent::Hashset(GetEngine()).Snapshot()) {
        if (desk->GetStatus() && desk->GetMoneyCount() >= atLeast &&
            (richest == nullptr || desk->GetMoneyCount() > richest->GetMoneyCount())) {
            richest = desk;
        }
    }
    if (richest == nullptr) {
        return false;
    }
    Set(Errand::Collect, richest->MoneyPoint(), richest);
    return true;
}

TableComponent* AutoplaySystem::TableFor(ItemType jewelry) const {
    for (TableComponent* table : TableComponent::Hashset(GetEngine()).Snapshot()) {
        if (table->GetStatus() && table->GetTableType() == jewelry) {
            return table;
        }
    }
    return nullptr;
}

PlaceComponent* AutoplaySystem::SourceOf(ItemType raw, const TableComponent* table) const {
    // The open source of that kind nearest the table it is fetched for, as a person would go.
    const host::Node* near = table != nullptr ? table->TriggerConveyorPoint() : nullptr;
    PlaceComponent* nearest = nullptr;
    float best = 0;
    for (PlaceComponent* source : PlaceComponent::Hashset(GetEngine()).Snapshot()) {
        if (!source->GetStatus() || source->GetItemType() != raw) {
            continue;
        }
        const host::Node* spot = source->TriggerPoint();
        const float distance =
            near != nullptr && spot != nullptr
                ? Ravlo::MathExtensions::FlatDistance(spot->Position(), near->Position())
                : 0;
        if (nearest == nullptr || distance < best) {
            nearest = source;
            best = distance;
        }
    }
    return nearest;
}

bool AutoplaySystem::CanMake(const TableComponent& table) const {
    for (const TableItemData& slot : table.ItemList()) {
        if (Stock(GetEngine(), table, slot) + Carried(slot.ProcessedType) < slot.Amount &&
            SourceOf(slot.ProcessedType) == nullptr) {
            return false;
        }
    }
    return true;
}

bool AutoplaySystem::CanCraft(const TableComponent& table) const {
    for (const TableItemData& slot : table.ItemList()) {
        // Stricter than CanMake: only what already lies on the table counts, not the queue, the
        // belt or the player's stack.
        if (slot.ItemCount() < slot.Amount) {
            return false;
        }
    }
    // A table without slots would pass the loop untested, so it is refused here.
    return !table.ItemList().empty();
}

bool AutoplaySystem::CarriesFor(const TableComponent& table) const {
    for (const TableItemData& slot : table.ItemList()) {
        if (Carried(slot.ProcessedType) > 0) {
            return true;
        }
    }
    return false;
}

// One piece of `wanted`: take it from the pile, craft it, feed its table, or fetch what the
// table lacks, whichever comes first on the road.
bool AutoplaySystem::PlanMake(ItemType wanted) {
    TableComponent* table = TableFor(wanted);
    if (table == nullptr || !CanMake(*table)) {
        return false;
    }
    if (table->GetJewelryCount() > 0) {
        if (Room() <= 0) {
            return PlanMakeRoom();
        }
        // As many as the queues ask for: pieces nobody wants would fill the stack.
        Set(Errand::Pick, table->TriggerJewelryPoint(), table, wanted,
            Carried(wanted) + std::max(1, Asked(wanted) - Carried(wanted)));
        return true;
    }
    if (CanCraft(*table)) {
        Set(Errand::Craft, table->ProductionPoint(), table, wanted);
        return true;
    }
    if (CarriesFor(*table)) {
        Set(Errand::Feed, table->TriggerConveyorPoint(), table);
        return true;
    }
    // The slot furthest from a crafting, with enough of its kind to make the most of the
    // stack's room across every slot.
    int perCraft = 0;
    for (const TableItemData& slot : table->ItemList()) {
        perCraft += slot.Amount;
    }
    const int crafts = std::max(1, (game->playerCapacity) / std::max(1, perCraft));
    const TableItemData* lacking = nullptr;
    int missing = 0;
    for (const TableItemData& slot : table->ItemList()) {
        const int need =
            slot.Amount * crafts - Stock(GetEngine(), *table, slot) - Carried(slot.ProcessedType);
        if (need > missing) {
            missing = need;
            lacking = &slot;
        }
    }
    if (lacking == nullptr) {
        // Everything is on the way: wait by the table for the conveyor.
        Set(Errand::Craft, table->ProductionPoint(), table, wanted);
        return true;
    }
    if (Room() <= 0) {
        return PlanMakeRoom();
    }
    PlaceComponent* source = SourceOf(lacking->ProcessedType, table);
    const int target = Carried(lacking->ProcessedType) + std::min(missing, Room());
    Set(Errand::Fetch, source->TriggerPoint(), source, lacking->ProcessedType, target);
    return true;
}

int AutoplaySystem::Asked(ItemType kind) const {
    int asked = 0;
    for (CashboxComponent* desk : CashboxComponent::Hashset(GetEngine()).Snapshot()) {
        for (const auto& customer : desk->PeopleList()) {
            asked += customer != nullptr && customer->ItemType == kind ? 1 : 0;
        }
    }
    return asked;
}

float AutoplaySystem::WalkLength(const glm::vec3& from, const glm::vec3& to) const {
    std::vector<glm::vec3> way;
    if (!GetEngine().Navigation().FindPath(from, to, &way)) {
        return Ravlo::MathExtensions::FlatDistance(from, to);
    }
    float length = 0;
    glm::vec3 at = from;
    for (const glm::vec3& corner : way) {
        length += Ravlo::MathExtensions::FlatDistance(at, corner);
        at = corner;
    }
    return length;
}

bool AutoplaySystem::PlanMakeRoom() {
    // Material picked up on the way fills the stack: it goes onto the nearest conveyor that
    // takes it, as a person would put it down, so the room is there for what is wanted.
    const host::Node* character = game->player.Get();
    TableComponent* nearest = nullptr;
    float best = 0;
    for (TableComponent* table : TableComponent::Hashset(GetEngine()).Snapshot()) {
        const host::Node* spot = table->TriggerConveyorPoint();
        if (!table->GetStatus() || spot == nullptr || character == nullptr || !CarriesFor(*table)) {
            continue;
        }
        const float distance = WalkLength(character->Position(), spot->Position());
        if (nearest == nullptr || distance < best) {
            nearest = table;
            best = distance;
        }
    }
    if (nearest == nullptr) {
        return false;
    }
    Set(Errand::Feed, nearest->TriggerConveyorPoint(), nearest);
    return true;
}

bool AutoplaySystem::PlanMakeAhead() {
    TableComponent* best = nullptr;
    for (TableComponent* table : TableComponent::Hashset(GetEngine()).Snapshot()) {
        if (!table->GetStatus() || !CanMake(*table) || table->GetJewelryCount() >= kAheadPile) {
            continue;
        }
        if (best == nullptr || table->GetJewelryCount() < best->GetJewelryCount()) {
            best = table;
        }
    }
    if (best == nullptr) {
        return false;
    }
    // Made ahead, a piece stays on the pile until someone asks for it.
    if (CanCraft(*best)) {
        Set(Errand::Craft, best->ProductionPoint(), best, best->GetTableType());
        return true;
    }
    if (CarriesFor(*best)) {
        Set(Errand::Feed, best->TriggerConveyorPoint(), best);
        return true;
    }
    return PlanMake(best->GetTableType()) && errand.kind != Errand::Pick;
}

bool AutoplaySystem::PlanBasket() {
    // A full stack that nothing on the floor takes would stop the whole road.
    if (Room() > 0 || !basket) {
        return false;
    }
    Set(Errand::Basket, basket.Get(), nullptr);
    return true;
}

// ---- doing ----------------------------------------------------------------------------------

void AutoplaySystem::Signature(std::vector<long long>& out) const {
    // A slot's stock follows its table's count as a part of it; anything else stands alone.
    enum Code : long long { kFirst, kPart, kAlone };
    out.clear();
    const auto add = [&out](Code code, long long value) {
        out.push_back(code);
        out.push_back(value);
    };
    add(kFirst, Balance());
    add(kAlone, static_cast<long long>(game->itemList.Count()));
    const Conveyors conveyors = ConveyorComponent::Hashset(GetEngine()).Snapshot();
    for (TableComponent* table : TableComponent::Hashset(GetEngine()).Snapshot()) {
        add(kAlone, table->GetJewelryCount());
        for (const TableItemData& slot : table->ItemList()) {
            add(kPart, Stock(*table, slot, conveyors));
        }
    }
    for (CashboxComponent* desk : CashboxComponent::Hashset(GetEngine()).Snapshot()) {
        add(kAlone, desk->GetMoneyCount());
    }
}

bool AutoplaySystem::Done() {
    const double now = GetEngine().Time().frameTime;
    Signature(signatureNow);
    if (signatureNow != errand.signature) {
        errand.signature.swap(signatureNow);
        errand.lastChange = now;
    }
    host::Node* goal = errand.goal.Get();
    if (goal == nullptr || !goal->ActiveInHierarchy()) {
        return true;
    }
    if (!errand.arrived) {
        return now - errand.started > walkTimeout;
    }
    if (now - errand.lastChange > standTimeout) {
        StepAside();  // a volume that acts on entering is entered again
        return true;
    }
    switch (errand.kind) {
        case Errand::Follow:
            return tutorial.Get() == nullptr || tutorial->Target() != goal;
        case Errand::StartPack: {
            auto* pack = As<StartPackComponent>(errand.subject);
            return pack == nullptr || pack->GetMoneyCount() == 0;
        }
        case Errand::Buy: {
            auto* object = As<UnlockableObject>(errand.subject);
            return object == nullptr || object->GetStatus() || Balance() <= 0;
        }
        case Errand::Upgrade:
            return errand.count > 0;
        case Errand::Collect: {
            auto* desk = As<CashboxComponent>(errand.subject);
            return desk == nullptr || desk->GetMoneyCount() == 0;
        }
        case Errand::Sell: {
            auto* desk = As<CashboxComponent>(errand.subject);
            if (desk == nullptr || desk->PeopleList().empty() || !desk->PeopleList().front()) {
                return true;
            }
            return Carried(desk->PeopleList().front()->ItemType) == 0;
        }
        case Errand::Pick: {
            auto* table = As<TableComponent>(errand.subject);
            return table == nullptr || table->GetJewelryCount() == 0 || Room() <= 0 ||
                   Carried(errand.item) >= errand.count;
        }
        case Errand::Craft: {
            auto* table = As<TableComponent>(errand.subject);
            return table == nullptr || (table->GetJewelryCount() > 0 && !CanCraft(*table));
        }
        case Errand::Feed: {
            auto* table = As<TableComponent>(errand.subject);
            return table == nullptr || !CarriesFor(*table);
        }
        case Errand::Fetch:
            return Carried(errand.item) >= errand.count || Room() <= 0;
        case Errand::Basket:
            return game->itemList.Empty();
        case Errand::None:
            return true;
    }
    return true;
}

void AutoplaySystem::StepAside() {
    host::Node* character = game->player.Get();
    host::Node* goal = errand.goal.Get();
    if (character == nullptr || goal == nullptr) {
        return;
    }
    glm::vec2 away(character->Position().x - goal->Position().x,
                   character->Position().z - goal->Position().z);
    // Standing almost exactly on the goal gives no usable direction, and normalizing a zero vector
    // would give invalid numbers, so a fixed direction is used.
    if (glm::length(away) < 0.05f) {
        away = glm::vec2(0, -1);
    }
    asideDirection = glm::normalize(away);
    // For this half second OnUpdate steers by asideDirection and leaves the errands alone.
    asideUntil = GetEngine().Time().frameTime + 0.5;
}

void AutoplaySystem::Drive() {
    host::Engine& engine = GetEngine();
    host::Node* character = game->player.Get();
    host::Node* goal = errand.goal.Get();
    if (errand.kind == Errand::None || character == nullptr || goal == nullptr) {
        engine.Input().SetOverride(glm::vec2(0));
        if (errand.kind == Errand::None && engine.Time().frameTime - errand.started > 0.5) {
            errand = Task{};  // look again
        }
        return;
    }
    const glm::vec3 from = character->Position();
    const glm::vec3 to = goal->Position();
    if (Ravlo::MathExtensions::FlatDistance(from, to) <= arriveDistance) {
        // Done only once per errand: a player pushed off the goal and walking back does not get
        // its standing time extended.
        if (!errand.arrived) {
            errand.arrived = true;
            errand.lastChange = engine.Time().frameTime;
        }
        engine.Input().SetOverride(glm::vec2(0));
        if (errand.kind == Errand::Upgrade) {
            DriveUpgrade();
        } else if (errand.kind == Errand::Buy &&
                   dynamic_cast<UnlockAssistantComponent*>(errand.subject.Get()) != nullptr) {
            DriveHire();
        }
        return;
    }
    // Pushed off the goal (a customer walked through): walk back, the errand goes on.
    engine.Input().SetOverride(WalkDirection(from, to));
}

glm::vec2 AutoplaySystem::WalkDirection(const glm::vec3& from, const glm::vec3& to) {
    host::Engine& engine = GetEngine();
    const double now = engine.Time().frameTime;
    // Re-planned now and then, so a push from a customer or a wall corner does not strand it.
    if (lastPlan < 0 || now - lastPlan > 0.5) {
        lastPlan = now;
        corners.clear();
        host::NavigationModule& navigation = engine.Navigation();
        // The navigation data is built on first need, before the path search that depends on it.
        if (!navigation.IsBuilt()) {
            navigation.Rebuild();
        }
        if (!navigation.FindPath(from, to, &corners)) {
            // Without a path the player heads straight for the goal.
            corners = {to};
        }
        // A full stack cannot be handed anything, so the detours are needed only while there is
        // room.
        if (Room() > 0) {
            AvoidSources(from, to);
        }
    }
    while (!corners.empty()) {
        const glm::vec2 offset(corners.front().x - from.x, corners.front().z - from.z);
        // Corners within 0.15 count as reached and are dropped, except the last, which is steered
        // for until the offset is practically zero.
        if (glm::length(offset) > 0.15f || corners.size() == 1) {
            return glm::length(offset) > 1e-4f ? glm::normalize(offset) : glm::vec2(0);
        }
        corners.erase(corners.begin());
    }
    return glm::vec2(0);
}

// A source hands its kind to anyone with room who passes through its volume, and the sources
// stand in a row along a wall: a straight walk past them comes out with the wrong material.
// Where the way runs through the volume of a source that is not the goal, it bends out past
// the volume's front.
void AutoplaySystem::AvoidSources(const glm::vec3& from, const glm::vec3& to) {
    constexpr float kClearance = 1.25f;  // half the volume's length plus the player's width
    constexpr float kStandOff = 1.7f;    // the bend lies this far out from the trigger point
    constexpr float kInside = 0.6f;      // nearer than this, it already stands in the volume
    std::vector<glm::vec3> path;
    std::vector<const PlaceComponent*> passed;  // each volume is gone round once at most
    glm::vec3 start = from;
    for (std::size_t i = 0; i < corners.size() && path.size() < 32;) {
        const glm::vec3 end = corners[i];
        const glm::vec2 a(start.x, start.z);
        const glm::vec2 ab = glm::vec2(end.x, end.z) - a;
        // The first volume met along this leg, if any.
        float first = 2;
        glm::vec2 bend(0);
        const PlaceComponent* nearest = nullptr;
        for (PlaceComponent* source : PlaceComponent::Hashset(GetEngine()).Snapshot()) {
            const host::Node* trigger = source->TriggerPoint();
            if (trigger == nullptr || !source->GetStatus() ||
                Ravlo::MathExtensions::FlatDistance(trigger->Position(), to) < 0.5f) {
                continue;
            }
            const glm::vec2 p(trigger->Position().x, trigger->Position().z);
            glm::vec2 out(p.x - source->GetNode().Position().x,
                          p.y - source->GetNode().Position().z);
            out = glm::length(out) > 1e-4f ? glm::normalize(out) : glm::vec2(1, 0);
            // Standing at its bend already, the way on is clear enough.
            if (std::find(passed.begin(), passed.end(), source) != passed.end() ||
                glm::length(a - (p + out * kStandOff)) < kInside) {
                continue;
            }
            const float along = glm::dot(ab, ab) > 1e-6f
                                    ? glm::clamp(glm::dot(p - a, ab) / glm::dot(ab, ab), 0.0f, 1.0f)
                                    : 0.0f;
            if (glm::length(a + ab * along - p) >= kClearance || glm::length(p - a) < kInside ||
                along >= first) {
                continue;
            }
            first = along;
            bend = p + out * kStandOff;
            nearest = source;
        }
        if (nearest != nullptr) {
            passed.push_back(nearest);
            path.push_back({bend.x, from.y, bend.y});
            start = path.back();
            continue;  // the rest of the same leg is looked at again from the bend
        }
        path.push_back(end);
        start = end;
        ++i;
    }
    corners = path;
}

void AutoplaySystem::Press(host::UiButton& button) {
    host::Engine& engine = GetEngine();
    const auto* rect = button.GetNode().GetComponent<host::UiRect>();
    if (rect == nullptr) {
        return;
    }
    // The button is pressed by a tap at its centre on the screen, so it goes through the input
    // module and needs a rectangle to aim at.
    engine.Input().Tap(rect->ScreenRect(engine.Screen().size).Center());
}

// ---- reading --------------------------------------------------------------------------------

int AutoplaySystem::Balance() const {
    return MoneyPlace::Balance(player.get());
}

int AutoplaySystem::Carried(ItemType type) const {
    int count = 0;
    for (const auto& entry : game->itemList) {
        const ItemComponent* item = entry.Get();
        // Entries whose item is gone match no type and are not counted.
        count += item != nullptr && item->GetItemType() == type ? 1 : 0;
    }
    return count;
}

int AutoplaySystem::Room() const {
    return game->playerCapacity - game->itemList.Count();
}

LAPIDARY_REGISTER_COMPONENT(AutoplaySystem, "AutoplaySystem")
