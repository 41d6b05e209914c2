/*
 * Runs the workshop scene on a real engine for the production tests and gives them short ways to
 * drive and inspect it. Launch loads the scene, parks the player and then records four kinds of
 * signal with their game time. Frames, Steps and RunFor move the engine forward, while the lookup
 * helpers throw when a node or component is absent. Carry, Stock and Queue place items directly,
 * so that a test can start in the middle of the production chain.
 */
#include "production/support/production_scene_fixture.h"

#include <cmath>
#include <stdexcept>

#include "framework/bootstrap/bootstrap.h"
#include "host/scene/scene.h"
#include "indicators/bubble_ui_update_signal.h"
#include "indicators/progress_ui_update_signal.h"
#include "production/item_flight.h"
#include "support/test_engine.h"
#include "world/carried_stack.h"
#include "world/effect_signal.h"
#include "world/vibration_signal.h"

namespace production_test {
namespace {

const std::filesystem::path kSceneFile =
    std::filesystem::path(LAPIDARY_ASSETS_DIR) / "scenes" / "workshop.json";

// In hall 1's forecourt, clear of every station volume.
constexpr glm::vec3 kParking{0, 0, 5};

}  // namespace

void ProductionSceneTest::SetUp() {
    // Bootstrap keeps static state that outlasts a single test, so it is reset both before and
    // after each one.
    Ravlo::Bootstrap::ResetForTests();
    dataDir = testing_support::FreshDataDir("production");
}

void ProductionSceneTest::TearDown() {
    // The engine goes first, so its scene no longer exists when the static state is reset.
    engine.reset();
    Ravlo::Bootstrap::ResetForTests();
}

void ProductionSceneTest::Launch() {
    host::EngineOptions options;
    options.dataDir = dataDir;
    options.assetsDir = LAPIDARY_ASSETS_DIR;
    options.writeAnalyticsFile = false;
    options.sceneList = {kSceneFile};
    engine = std::make_unique<host::Engine>(options);
    engine->LoadSceneFile(kSceneFile);
    // Two frames run before the check, so a failure during start-up is reported here with its
    // text. The text is read only when the assertion fails.
    Frames(2);
    ASSERT_FALSE(engine->Failure()) << *engine->Failure();
    Park();
    Steps(1);
    // Listening starts after the start-up frames and the parking step, so the lists leave out
    // signals sent before this point. The listeners capture the fixture, which outlives the engine
    // because TearDown destroys the engine.
    host::SignalHub& hub = engine->Signals();
    hub.Get<BubbleUIUpdateSignal>().AddListener([this](BubbleUITransferData data) {
        bubbles.push_back({Now(), data.Type, data.TargetPoint});
    });
    hub.Get<ProgressUIUpdateSignal>().AddListener([this](ProgressUITransferData data) {
        progress.push_back({Now(), data.TargetPoint, data.startTime, data.endTime});
    });
    hub.Get<EffectSignal>().AddListener([this](host::NodeRef node, EffectType type) {
        effects.push_back({Now(), node, type});
    });
    hub.Get<VibrationSignal>().AddListener([this](host::HapticKind kind) {
        haptics.push_back({Now(), kind});
    });
}

void ProductionSceneTest::Frames(int count) {
    for (int i = 0; i < count; ++i) {
        engine->Frame();
    }
}

void ProductionSceneTest::Steps(int count) {
    // This is a reference, so the lambda below reads the current clock after each frame.
    const host::GameTime& time = engine->Time();
    const auto steps = [&time] {
        // Rounding matters because the quotient of two floating-point times may come out as
        // 2.9999999, which truncation would count as 2 steps instead of 3.
        return static_cast<long>(std::lround(time.fixedTime / time.fixedDeltaTime));
    };
    const long goal = steps() + count;
    while (steps() < goal) {
        engine->Frame();
    }
}

void ProductionSceneTest::RunFor(double seconds) {
    // The small allowance keeps rounding in the summed frame times from costing one extra frame
    // when the clock lands just short of the goal.
    const double goal = Now() + seconds - 1e-9;
    while (Now() < goal) {
        engine->Frame();
    }
}

host::Node& ProductionSceneTest::Find(const std::string& path) const {
    host::Node* node = engine->GetScene().FindByPath(path);
    if (node == nullptr) {
        throw std::runtime_error("no node " + path);
    }
    return *node;
}

PlaceComponent& ProductionSceneTest::Place(const std::string& name) const {
    auto* place = Find(name).GetComponent<PlaceComponent>();
    if (place == nullptr) {
        throw std::runtime_error("no source at " + name);
    }
    return *place;
}

TableComponent& ProductionSceneTest::Table(const std::string& name) const {
    auto* table = Find(name).GetComponent<TableComponent>();
    if (table == nullptr) {
        throw std::runtime_error("no table at " + name);
    }
    return *table;
}

ConveyorComponent& ProductionSceneTest::Conveyor(const std::string& table) const {
    auto* conveyor = Find(table + "/Conveyor").GetComponent<ConveyorComponent>();
    if (conveyor == nullptr) {
        throw std::runtime_error("no conveyor under " + table);
    }
    return *conveyor;
}

// Opens whichever of the two station components the node has. A node with neither is left as it
// is, but an unknown path throws in Find.
void ProductionSceneTest::Open(const std::string& name) const {
    host::Node& node = Find(name);
    if (auto* place = node.GetComponent<PlaceComponent>()) {
        place->SetStatus(true);
    }
    if (auto* table = node.GetComponent<TableComponent>()) {
        table->SetStatus(true);
    }
}

Ravlo::GameData& ProductionSceneTest::Game() const {
    const auto& items = Ravlo::Bootstrap::itemsToInject;
    // The search runs from the end, so if several GameData objects are registered, the one added
    // last is used.
    for (auto it = items.rbegin(); it != items.rend(); ++it) {
        if (auto* game = dynamic_cast<Ravlo::GameData*>(it->get())) {
            return *game;
        }
    }
    throw std::runtime_error("the scene made no GameData");
}

host::Node& ProductionSceneTest::PlayerNode() const {
    return Find("Workshop/Player");
}

host::Node& ProductionSceneTest::StackBase() const {
    return *ItemFlight::PlayerStackPoint(Game());
}

host::Node& ProductionSceneTest::Anchor() const {
    return *ItemFlight::PlayerAnchor(Game());
}

void ProductionSceneTest::StandAt(const std::string& path) {
    StandAt(Find(path).Position());
}

void ProductionSceneTest::StandAt(glm::vec3 world) {
    host::Node& player = PlayerNode();
    // Only x and z come from the target. A player at height 1 sent to (2, 0.5, 7) ends at (2, 1,
    // 7), so a marker's own height does not lift or sink the player.
    player.SetPosition({world.x, player.Position().y, world.z});
}

void ProductionSceneTest::Park() {
    StandAt(kParking);
}

ItemComponent& ProductionSceneTest::Carry(ItemType type) {
    ItemComponent* item = ItemFlight::Create(*engine, Game(), type, StackBase().Position());
    if (item == nullptr) {
        throw std::runtime_error("no template for a carried kind");
    }
    CarriedStack::Put(Game().itemList, StackBase(), *item);
    // The local position is set after Put, so that it is relative to the parent the item has once
    // it is on the stack.
    item->GetNode().SetLocalPosition(glm::vec3(0));
    return *item;
}

ItemComponent& ProductionSceneTest::Stock(TableItemData& slot, ItemType type) {
    // The place is asked for before the item joins the list, because the answer depends on how
    // many items are there. With two places and no items it is the first place; adding the item
    // first would give the second.
    host::Node* place = slot.NextTablePoint();
    ItemComponent* item = ItemFlight::Create(*engine, Game(), type, glm::vec3(0));
    if (place == nullptr || item == nullptr) {
        throw std::runtime_error("cannot stock the slot");
    }
    item->GetNode().SetParent(place, false);
    item->GetNode().SetLocalPosition(glm::vec3(0));
    slot.Item.emplace_back(item);
    return *item;
}

ItemComponent& ProductionSceneTest::Queue(TableItemData& slot, ItemType type) {
    host::Node* place = slot.NextConveyorPoint();
    // As in Stock, the point is taken before the list grows, but here from the conveyor queue's
    // own places and items.
    ItemComponent* item = ItemFlight::Create(*engine, Game(), type, glm::vec3(0));
    if (place == nullptr || item == nullptr) {
        throw std::runtime_error("cannot queue on the slot");
    }
    item->GetNode().SetParent(place, false);
    item->GetNode().SetLocalPosition(glm::vec3(0));
    slot.ConveyorItem.emplace_back(item);
    return *item;
}

std::vector<ItemType> ProductionSceneTest::CarriedKinds() const {
    return Kinds(Game().itemList);
}

std::vector<ItemType> ProductionSceneTest::Kinds(const TableComponent::Items& items) const {
    std::vector<ItemType> kinds;
    for (const auto& entry : items) {
        // An entry whose item is gone becomes None instead of being dropped, so the result keeps
        // the list's length and order.
        kinds.push_back(entry ? entry->GetItemType() : ItemType::None);
    }
    return kinds;
}

std::vector<BubbleAsk> ProductionSceneTest::PlayerBubbles() const {
    std::vector<BubbleAsk> found;
    for (const BubbleAsk& ask : bubbles) {
        if (ask.type == BubbleUIType::Player) {
            found.push_back(ask);
        }
    }
    return found;
}

}  // namespace production_test
