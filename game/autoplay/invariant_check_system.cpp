/*
 * Audits the running game at the end of each frame and asks the engine to exit at the first law it
 * finds broken. Three checks run in a fixed order: items are held in one place or flying, money
 * adds up against a baseline taken at the first check, and node and component counts stay within
 * bounds. The item check rebuilds its map of places from the live tables, belts, desks, packs and
 * assistants, while the money check carries its totals from frame to frame. A recorded break stops
 * later checks, so the report keeps the first cause.
 */
#include "game/autoplay/invariant_check_system.h"

#include <cstdio>

#include "framework/data/item_type.h"
#include "game/assistants/assistant_component.h"
#include "game/autoplay/run_tools.h"
#include "game/production/conveyor_component.h"
#include "game/production/table_component.h"
#include "game/sales/cashbox_component.h"
#include "game/sales/start_pack_component.h"
#include "game/unlocking/upgrade_ui_system.h"
#include "game/world/debug_ui_screen.h"
#include "game/world/item_component.h"
#include "game/world/money_place.h"
#include "game/world/resource_loading_system.h"
#include "game/world/unlockable_object.h"
#include "host/app/engine.h"
#include "host/app/exit_code.h"
#include "host/tween/tween_engine.h"
#include "host/ui/ui_button.h"

namespace {

// What one press of the debug panel's money button grants.
constexpr int kDebugGrant = 1000;

// Money items carry no item type, so None is what tells them from goods; CheckMoney values each
// one at the game's moneyPack.
bool IsMoney(const ItemComponent& item) {
    return item.GetItemType() == ItemType::None;
}

std::string NameOf(const host::Component& component) {
    return component.GetNode().Name();
}

}  // namespace

// With checking switched off this returns before anything is registered: no listener, no report
// section, and OnDestroy has nothing to undo.
void InvariantCheckSystem::OnInit() {
    host::Engine& engine = GetEngine();
    enabled = RunTools::Of(engine).checkInvariants;
    if (!enabled) {
        return;
    }
    // The callbacks capture a component reference instead of `this`, so one that fires after the
    // component is gone gets null and does nothing.
    const host::ComponentRef<InvariantCheckSystem> self(this);
    frameListener = engine.FrameEnded().AddListener([self] {
        if (InvariantCheckSystem* system = self.Get()) {
            system->Check();
        }
    });
    // A debug grant is money from nowhere, on purpose: it is counted where it is pressed.
    if (engine.Options().debug) {
        if (auto* panel = engine.GetScene().FindComponent<Ravlo::DebugUIScreen>(true)) {
            if (host::UiButton* button = panel->MoneyButton()) {
                debugListener = button->onClick.AddListener([self] {
                    if (InvariantCheckSystem* system = self.Get()) {
                        // The grant raises the balance, so it must be added to the earned side
                        // too. If kDebugGrant and the button's real amount differ, the next money
                        // check breaks.
                        system->debugGrants += kDebugGrant;
                    }
                });
            }
        }
    }
    // "broken" is null in the report while no law has failed. If the component is already gone
    // when the section is built, the section is an empty object.
    engine.SetReportSection("invariants", [self] {
        nlohmann::ordered_json section = nlohmann::ordered_json::object();
        if (const InvariantCheckSystem* system = self.Get(); system != nullptr && system->enabled) {
            section["framesChecked"] = system->framesChecked;
            section["peakNodes"] = system->peakNodes;
            section["peakComponents"] = system->peakComponents;
            section["broken"] = system->broken ? nlohmann::ordered_json(*system->broken)
                                               : nlohmann::ordered_json(nullptr);
        }
        return section;
    });
}

// Mirrors OnInit: the frame listener exists only when enabled, and a debugListener of 0 means none
// was added. The panel is looked up again because no pointer to it is kept.
void InvariantCheckSystem::OnDestroy() {
    if (enabled) {
        GetEngine().FrameEnded().RemoveListener(frameListener);
    }
    if (debugListener != 0) {
        if (auto* panel = GetEngine().GetScene().FindComponent<Ravlo::DebugUIScreen>(true)) {
            if (host::UiButton* button = panel->MoneyButton()) {
                button->onClick.RemoveListener(debugListener);
            }
        }
    }
}

// Frames without a player or game are skipped and not counted. `broken` is tested again between
// the steps because each may set it, and a second Break would overwrite the first message.
void InvariantCheckSystem::Check() {
    if (broken || player == nullptr || game == nullptr) {
        return;
    }
    ++framesChecked;
    CheckItems();
    if (!broken) {
        CheckMoney();
    }
    if (!broken) {
        CheckCounts();
    }
}

// Overwrites any earlier message, so callers must stop after it or test `broken` first. The text
// reads like "invariant broken at frame 61: bounds: ...".
void InvariantCheckSystem::Break(const std::string& law, const std::string& what) {
    host::Engine& engine = GetEngine();
    broken = "invariant broken at frame " + std::to_string(engine.FrameCount()) + ": " + law +
             ": " + what;
    engine.RequestExit(host::ExitCode::kBrokenLaw, *broken);
}

// Notes `where` against each item of the list. An item listed twice gets two entries, even within
// one list, and so counts as being in two places. A dead reference ends the list, and the `broken`
// test keeps the first message, since CheckItems goes on to other lists.
void InvariantCheckSystem::Account(const std::vector<host::ComponentRef<ItemComponent>>& list,
                                   const std::string& where) {
    for (const auto& entry : list) {
        const ItemComponent* item = entry.Get();
        if (item == nullptr) {
            if (!broken) {
                Break("items", where + " holds a destroyed item");
            }
            return;
        }
        places[item].push_back(where);
    }
}

// First gathers every holder's items into `places`, then judges them. A new kind of holder has to
// be added to the gathering half, or items resting in it are reported as being in no place.
void InvariantCheckSystem::CheckItems() {
    places.clear();
    Account(game->itemList.All(), "the player's stack");
    for (TableComponent* table : TableComponent::Hashset(GetEngine()).Snapshot()) {
        const std::string name = NameOf(*table);
        for (const TableItemData& slot : table->ItemList()) {
            Account(slot.ConveyorItem, name + "'s conveyor queue");
            Account(slot.Item, name + "'s stock");
        }
        Account(table->JewelryList(), name + "'s finished pile");
    }
    for (ConveyorComponent* conveyor : ConveyorComponent::Hashset(GetEngine()).Snapshot()) {
        // A belt offers a single item by pointer, not a list, so it is entered directly; an empty
        // belt adds nothing.
        if (const ItemComponent* item = conveyor->ItemProduction()) {
            places[item].push_back(NameOf(*conveyor) + "'s belt");
        }
    }
    for (CashboxComponent* desk : CashboxComponent::Hashset(GetEngine()).Snapshot()) {
        const std::string name = NameOf(*desk);
        Account(desk->MoneyList(), name + "'s money");
        for (const auto* queue : {&desk->PeopleList(), &desk->PeopleExitList()}) {
            for (const auto& customer : *queue) {
                if (customer != nullptr) {
                    Account(customer->Items.All(), "a customer of " + name);
                }
            }
        }
    }
    for (StartPackComponent* pack : StartPackComponent::Hashset(GetEngine()).Snapshot()) {
        Account(pack->MoneyList(), "the start pack");
    }
    for (AssistantComponent* post : AssistantComponent::Hashset(GetEngine()).Snapshot()) {
        for (const auto& assistant : post->AssistantList()) {
            if (assistant != nullptr) {
                Account(assistant->Items.All(), "an assistant of " + post->GetNode().Path());
            }
        }
    }
    // Account may have stopped partway through a list, leaving `places` incomplete, so judging it
    // now would report false breaks.
    if (broken) {
        return;
    }
    const host::TweenEngine& tweens = GetEngine().Tweens();
    for (const ItemComponent* item : ItemComponent::Hashset(GetEngine()).Snapshot()) {
        // A count of 1 passes even while the item is still being tweened; the tween engine is
        // asked only when the count is 0. A count of 2 or more breaks, naming the first two
        // places.
        const auto found = places.find(item);
        const std::size_t count = found != places.end() ? found->second.size() : 0;
        if (count > 1) {
            Break("items", item->GetNode().Path() + " is in " + std::to_string(count) +
                               " places (" + found->second[0] + ", " + found->second[1] + ")");
            return;
        }
        // Between places an item is always on its way: a flight, or the one to its end.
        if (count == 0 && tweens.CountOf(item->GetNode()) == 0) {
            Break("items", item->GetNode().Path() + " is in no place and not flying");
            return;
        }
    }
    // The reverse test: something is held that the live set doesn't have. The pointer serves only
    // as a key here and is not dereferenced, since it may not point to a live item.
    for (const auto& [item, where] : places) {
        if (!ItemComponent::Hashset(GetEngine()).Contains(item)) {
            Break("items", where.front() + " holds an item that is not live");
            return;
        }
    }
}

int InvariantCheckSystem::Balance() const {
    return MoneyPlace::Balance(player.get());
}

// An object's price falls as it is paid for, so the drop since launch is what went in: 500 at
// launch and 200 now gives 300.
int InvariantCheckSystem::PaidIntoZones() const {
    int paid = 0;
    for (const auto& [ref, price] : launchPrices) {
        if (const UnlockableObject* object = ref.Get()) {
            paid += price - object->GetPrice();
        }
    }
    // Each level taken since launch cost what the spot's price rule asks for it.
    const UpgradeUISystem* shop = upgradeShop.Get();
    // Sums the price of each level gained. With a start price of 100 and a step of 50, going from
    // level 1 to 3 adds 150 + 200 = 350. An upgrade with no launch entry is counted from level 0.
    for (std::size_t i = 0; shop != nullptr && i < player->playerUpgrades.size(); ++i) {
        const int from = i < launchUpgrades.size() ? launchUpgrades[i] : 0;
        for (int level = std::max(from, 0); level < player->playerUpgrades[i]; ++level) {
            paid += shop->upgradePriceStart + shop->upgradePricePlus * level;
        }
    }
    return paid;
}

// The law is that money held plus money spent equals launch money plus customer payments plus
// debug grants. With a pack of 10, three items laid on a desk add 30 to both sides; collecting
// them moves the 30 from uncollected to the balance, and spending moves it on to the paid part.
void InvariantCheckSystem::CheckMoney() {
    const int pack = game->moneyPack;
    long long uncollected = 0;
    for (const ItemComponent* item : ItemComponent::Hashset(GetEngine()).Snapshot()) {
        uncollected += IsMoney(*item) ? pack : 0;
    }
    // What a desk lays is what its customer paid; it is counted once, the first time it is seen.
    for (CashboxComponent* desk : CashboxComponent::Hashset(GetEngine()).Snapshot()) {
        // Ids stay in the set after the money is collected, so the earned total doesn't shrink
        // when the item goes, and an item lying there for many frames still counts once.
        for (const auto& entry : desk->MoneyList()) {
            if (const ItemComponent* item = entry.Get()) {
                paidMoney.insert(item->GetNode().InstanceId());
            }
        }
    }
    // The baseline waits for the first check because Check runs this only once the player and game
    // exist.
    if (!started) {
        started = true;
        paidMoney.clear();
        launchMoney = Balance() + uncollected;
        for (UnlockableObject* object :
             GetEngine().GetScene().FindComponents<UnlockableObject>(true)) {
            launchPrices.emplace_back(object, std::max(0, object->GetPrice()));
        }
        launchUpgrades = player->playerUpgrades;
        upgradeShop = GetEngine().GetScene().FindComponent<UpgradeUISystem>(true);
        counter = GetEngine().GetScene().FindComponent<ResourceLoadingSystem>(true);
    }
    // A balance pinned at the int limit has lost what went past it: the counter says how much.
    const ResourceLoadingSystem* resources = counter.Get();
    const long long lost = resources != nullptr ? resources->LostAtLimit() : 0;
    // Adding the 64-bit `lost` first widens the sum, which matters when the balance sits at the
    // int limit.
    const long long held = Balance() + lost + uncollected + PaidIntoZones();
    const long long earned =
        launchMoney + static_cast<long long>(paidMoney.size()) * pack + debugGrants;
    if (held != earned) {
        char what[200];
        std::snprintf(what, sizeof what,
                      "balance %d + %lld uncollected + %d paid + %lld past the limit = %lld, but "
                      "launch %lld + %lld customers + %lld debug = %lld",
                      Balance(), uncollected, PaidIntoZones(), lost, held, launchMoney,
                      static_cast<long long>(paidMoney.size()) * pack, debugGrants, earned);
        Break("money", what);
    }
}

void InvariantCheckSystem::CheckCounts() {
    host::Engine& engine = GetEngine();
    const std::size_t components = engine.GetScene().LiveComponentCount();
    peakComponents = std::max(peakComponents, components);
    // Walking the whole tree is the dear part; once a second catches a leak as surely.
    if (engine.FrameCount() % 60 == 1) {
        // Runs on frames 1, 61, 121 and so on, so peakNodes is the highest sampled count and a
        // spike between samples goes unseen. The component peak is taken every checked frame.
        std::size_t nodes = 0;
        engine.GetScene().ForEachNode([&nodes](host::Node&) { ++nodes; });
        peakNodes = std::max(peakNodes, nodes);
        if (nodes > static_cast<std::size_t>(nodeLimit)) {
            Break("bounds",
                  std::to_string(nodes) + " nodes, over the bound of " + std::to_string(nodeLimit));
            return;
        }
    }
    // Reaching the limit exactly is allowed; only going over it breaks. A node break has already
    // returned, so this can't replace its message.
    if (components > static_cast<std::size_t>(componentLimit)) {
        Break("bounds", std::to_string(components) + " live components, over the bound of " +
                            std::to_string(componentLimit));
    }
}

LAPIDARY_REGISTER_COMPONENT(InvariantCheckSystem, "InvariantCheckSystem")
