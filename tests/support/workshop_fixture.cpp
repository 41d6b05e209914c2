/*
 * Runs the workshop scene for tests and offers shortcuts for placing the player, items and saved
 * records. SetUp picks a data folder; each Launch replaces the engine but keeps that folder, so
 * launches in one test share a save. Helpers that touch the scene or the save need a live engine,
 * which Store closes and Launch makes again, so a prepared record is stored first and launched
 * afterwards.
 */
#include "support/workshop_fixture.h"

#include <cmath>

#include "framework/bootstrap/bootstrap.h"
#include "framework/data/player_data_installer.h"
#include "game/autoplay/run_tools.h"
#include "game/indicators/bubble_ui_system.h"
#include "game/production/conveyor_component.h"
#include "game/production/item_flight.h"
#include "game/production/place_component.h"
#include "game/sales/cashbox_component.h"
#include "game/world/carried_stack.h"
#include "game/world/unlock_zone_component.h"
#include "game/world/unlockable_object.h"
#include "host/store/analytics.h"
#include "host/store/key_value_store.h"
#include "support/test_engine.h"

namespace testing_support {
namespace {

const std::filesystem::path kSceneFile =
    std::filesystem::path(LAPIDARY_ASSETS_DIR) / "scenes" / "workshop.json";

constexpr glm::vec3 kAside{0, 0, 4.5f};

// The last injected object of class T: the one the systems hold.
template <class T>
T& Injected(host::Engine& engine, const char* what) {
    const auto& items = Ravlo::Bootstrap::Of(engine).itemsToInject;
    for (auto it = items.rbegin(); it != items.rend(); ++it) {
        if (auto* found = dynamic_cast<T*>(it->get())) {
            return *found;
        }
    }
    // The text passed in serves only this message. Throwing ends the test with a named cause
    // instead of handing back a null reference.
    throw std::runtime_error(std::string("the scene made no ") + what);
}

}  // namespace

void WorkshopTest::SetUp() {
    dataDir = FreshDataDir("workshop");
}

void WorkshopTest::TearDown() {
    // A broken check ends its frame through Engine::Fail and the frames after it run on; a
    // test that never looks at the failure must not pass over one.
    if (engine && engine->Failure() &&
        engine->Failure()->find(": assertion failed: ") != std::string::npos) {
        ADD_FAILURE() << *engine->Failure();
    }
    // The engine goes while heard still exists, because the engine's listeners write into it.
    engine.reset();
}

void WorkshopTest::Launch(int frames, const std::function<void()>& edit) {
    // The old engine goes first, so it has let go of the data folder before the new one opens it
    // and cannot add to heard after the clearing.
    engine.reset();
    heard.Clear();
    host::EngineOptions options;
    options.seed = seed;
    options.debug = debug;
    RunTools tools;
    tools.autoplay = autoplay;
    tools.endWhenDone = options.headless;
    tools.checkInvariants = checkInvariants;
    options.game = tools;
    options.dataDir = dataDir;
    options.assetsDir = LAPIDARY_ASSETS_DIR;
    options.writeAnalyticsFile = false;
    options.sceneList = {kSceneFile};
    engine = std::make_unique<host::Engine>(options);
    engine->LoadSceneFile(kSceneFile);
    // Attached after the scene is loaded but before edit and the first frame, so heard covers what
    // those signal and leaves out the loading itself.
    heard.Listen(*engine);
    if (edit) {
        edit();
    }
    Frames(frames);
    // A fatal assertion returns from Launch only; the calling test goes on to its next line.
    ASSERT_FALSE(engine->Failure()) << *engine->Failure();
}

void WorkshopTest::LaunchParked() {
    Launch();
    StandAside();
    // One physics step runs with the player already aside, and heard is cleared last so that
    // signals from the launch and the move do not count.
    Steps(1);
    heard.Clear();
}

void WorkshopTest::Frames(int count) {
    for (int i = 0; i < count; ++i) {
        engine->Frame();
    }
}

int WorkshopTest::PhysicsSteps() const {
    const host::GameTime& time = engine->Time();
    // Rounded, because the division can come out just under a whole number: 2.9999 must count as 3
    // steps, not 2.
    return static_cast<int>(std::lround(time.fixedTime / time.fixedDeltaTime));
}

void WorkshopTest::Steps(int count) {
    const int goal = PhysicsSteps() + count;
    // Counts steps rather than frames, since a frame of 1/60 second is shorter than a step of 0.02
    // and some frames hold no step. Five steps take 0.1 second, about six frames.
    while (PhysicsSteps() < goal) {
        engine->Frame();
    }
}

void WorkshopTest::RunFor(double seconds) {
    // The small margin absorbs rounding in the summed frame times, which could otherwise cost one
    // frame too many.
    const double goal = Now() + seconds - 1e-9;
    while (Now() < goal) {
        engine->Frame();
    }
}

host::Node& WorkshopTest::Node(const std::string& path) const {
    host::Node* node = engine->GetScene().FindByPath(path);
    // Throws where Find below records a failure and returns null, so callers here get a reference
    // that needs no check.
    if (node == nullptr) {
        throw std::runtime_error("no node " + path);
    }
    return *node;
}

host::Node* WorkshopTest::Find(const std::string& path) const {
    host::Node* node = engine->GetScene().FindByPath(path);
    EXPECT_NE(node, nullptr) << "no node " << path;
    return node;
}

PlaceComponent& WorkshopTest::Place(const std::string& name) const {
    return At<PlaceComponent>(name);
}

TableComponent& WorkshopTest::Table(const std::string& name) const {
    return At<TableComponent>(name);
}

ConveyorComponent& WorkshopTest::Conveyor(const std::string& table) const {
    return At<ConveyorComponent>(table + "/Conveyor");
}

UnlockZoneComponent& WorkshopTest::Zone(const std::string& station) const {
    return At<UnlockZoneComponent>(station + "/unlockZone");
}

void WorkshopTest::Open(const std::string& name) const {
    At<UnlockableObject>(name).SetStatus(true);
}

void WorkshopTest::OpenDesk(CashboxComponent& desk, const std::vector<ItemType>& kinds) const {
    desk.SetStatus(true);
    desk.ItemSellList() = kinds;
}

Ravlo::GameData& WorkshopTest::Game() const {
    return Injected<Ravlo::GameData>(*engine, "GameData");
}

Ravlo::PlayerData& WorkshopTest::Player() const {
    return Injected<Ravlo::PlayerData>(*engine, "PlayerData");
}

host::Node& WorkshopTest::PlayerNode() const {
    return Node("Workshop/Player");
}

host::Node& WorkshopTest::StackBase() const {
    return *ItemFlight::PlayerStackPoint(Game());
}

host::Node& WorkshopTest::Anchor() const {
    return *ItemFlight::PlayerAnchor(Game());
}

void WorkshopTest::StandAt(const std::string& path) {
    StandAt(Node(path).Position());
}

void WorkshopTest::StandAt(glm::vec3 world) {
    host::Node& player = PlayerNode();
    player.SetPosition({world.x, player.Position().y, world.z});
}

void WorkshopTest::StandAside() {
    StandAt(kAside);
}

ItemComponent& WorkshopTest::Carry(ItemType type) {
    ItemComponent* item = ItemFlight::Create(*engine, Game(), type, StackBase().Position());
    if (item == nullptr) {
        throw std::runtime_error("no template for a carried kind");
    }
    Game().itemList.Push(StackBase(), *item);
    // Set after Push, as a local position counts from the parent the node has at that moment.
    item->GetNode().SetLocalPosition(glm::vec3(0));
    return *item;
}

ItemComponent& WorkshopTest::Stock(TableItemData& slot, ItemType type) {
    host::Node* place = slot.NextTablePoint();
    ItemComponent* item = ItemFlight::Create(*engine, Game(), type, glm::vec3(0));
    if (place == nullptr || item == nullptr) {
        throw std::runtime_error("cannot stock the slot");
    }
    item->GetNode().SetParent(place, false);
    item->GetNode().SetLocalPosition(glm::vec3(0));
    // The slot's list is filled by hand, so the item counts as stock without having been produced
    // or flown there.
    slot.Item.emplace_back(item);
    return *item;
}

ItemComponent& WorkshopTest::Queue(TableItemData& slot, ItemType type) {
    host::Node* place = slot.NextConveyorPoint();
    ItemComponent* item = ItemFlight::Create(*engine, Game(), type, glm::vec3(0));
    if (place == nullptr || item == nullptr) {
        throw std::runtime_error("cannot queue on the slot");
    }
    item->GetNode().SetParent(place, false);
    item->GetNode().SetLocalPosition(glm::vec3(0));
    // Same steps as Stock, but the item goes to a conveyor point and into the conveyor's own list.
    slot.ConveyorItem.emplace_back(item);
    return *item;
}

std::vector<ItemType> WorkshopTest::CarriedKinds() const {
    return Kinds(Game().itemList.All());
}

std::vector<ItemType> WorkshopTest::Kinds(const TableComponent::Items& items) {
    std::vector<ItemType> kinds;
    for (const auto& entry : items) {
        // An empty entry becomes None rather than being skipped, so positions in the result match
        // those in items.
        kinds.push_back(entry ? entry->GetItemType() : ItemType::None);
    }
    return kinds;
}

int WorkshopTest::Balance() const {
    for (const Ravlo::ResourceAmountData& entry : Player().resources) {
        if (entry.Type == ResourceType::Money) {
            return entry.Amount;
        }
    }
    return 0;
}

std::string WorkshopTest::PriceBubble(const std::string& station) const {
    return BubbleAt(station + "/unlockZone");
}

std::string WorkshopTest::BubbleAt(const std::string& path) const {
    const host::Node& zone = Node(path);
    const auto* bubbles = engine->GetScene().FindComponent<BubbleUISystem>();
    if (bubbles == nullptr) {
        return "";
    }
    for (const auto& bubble : bubbles->Bubbles()) {
        // Matches the very node, not its name. An empty result means no unlock bubble points at
        // it, and "?" means there is one without a readable label.
        if (bubble->Type != BubbleUIType::Unlock || bubble->Target.Get() != &zone) {
            continue;
        }
        const BubbleUIComponent* component = bubble->Component.Get();
        if (component == nullptr || component->Texts().empty()) {
            return "?";
        }
        const host::UiLabel* label = component->Texts()[0].Get();
        return label != nullptr ? label->text : "?";
    }
    return "";
}

std::vector<std::string> WorkshopTest::DesignEvents() const {
    std::vector<std::string> names;
    for (const host::AnalyticsEvent& event : engine->GetAnalytics().Events()) {
        if (event.kind == "design") {
            names.push_back(event.name);
        }
    }
    return names;
}

std::string WorkshopTest::StoredRecord() const {
    // Waits for pending writes, so the record read is the latest saved.
    engine->Store().Flush();
    return engine->Store().GetString(Ravlo::PlayerDataInstaller::saveKey).value_or("");
}

void WorkshopTest::Store(const std::string& record) {
    engine.reset();  // its store's last write must land before this record, not after
    std::filesystem::create_directories(dataDir);
    host::KeyValueStore store(dataDir);
    store.SetString(Ravlo::PlayerDataInstaller::saveKey, record);
    // Flushed here, and this store is closed on return, so the next Launch reads the finished
    // record.
    store.Flush();
}

}  // namespace testing_support
