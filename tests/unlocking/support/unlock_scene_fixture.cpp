/*
 * Gives the unlocking tests a running workshop scene, a log of the signals it sends and short ways
 * to read its state and move the player. Launch drops the old engine, resets the shared Bootstrap,
 * loads the scene, attaches listeners and only then runs frames. Store writes a player record and
 * leaves no engine behind, so another Launch must come before anything that reads the game. The
 * data directory lasts for the whole test, which lets a record pass from one launch to the next,
 * while the log starts empty at each.
 */
#include "unlocking/support/unlock_scene_fixture.h"

#include <algorithm>
#include <fstream>
#include <stdexcept>

#include "framework/bootstrap/bootstrap.h"
#include "framework/data/player_data_installer.h"
#include "host/scene/scene.h"
#include "host/scene/scene_loader.h"
#include "host/store/analytics.h"
#include "host/store/key_value_store.h"
#include "indicators/bubble_ui_system.h"
#include "indicators/bubble_ui_update_signal.h"
#include "sales/people_queue_check_signal.h"
#include "support/test_engine.h"
#include "unlocking/sequential_opening_signal.h"
#include "unlocking/unlock_zone_component.h"
#include "world/effect_signal.h"
#include "world/resource_change_signal.h"
#include "world/vibration_signal.h"

namespace unlock_test {
namespace {

const std::filesystem::path kSceneFile =
    std::filesystem::path(LAPIDARY_ASSETS_DIR) / "scenes" / "workshop.json";

// Named nodes have no "include" key and yield the empty default, which cannot equal a path
// starting with "parts/".
bool IsInclude(const host::Json& entry, const std::string& part) {
    return entry.is_object() && entry.value("include", "") == "parts/" + part;
}

// The last injected object of class T: the one the systems hold.
template <class T>
T* Injected() {
    const auto& items = Ravlo::Bootstrap::itemsToInject;
    // Searching from the back makes the newest object win when several match. The pointer is
    // borrowed; the list keeps ownership.
    for (auto it = items.rbegin(); it != items.rend(); ++it) {
        if (auto* found = dynamic_cast<T*>(it->get())) {
            return found;
        }
    }
    return nullptr;
}

}  // namespace

// Returns the scene with the indicator systems moved ahead of the first location or unlock systems
// in Gameplay: children a, unlock, b, indicators become a, indicators, unlock, b. The file on disk
// is not changed.
host::Json WorkshopScene() {
    std::ifstream in(kSceneFile);
    host::Json scene = host::Json::parse(in);
    for (auto& node : scene["nodes"]) {
        if (node.value("name", "") != "States") {
            continue;
        }
        for (auto& state : node["children"]) {
            if (state.value("name", "") != "Gameplay") {
                continue;
            }
            host::Json& children = state["children"];
            // Starts as null and stays so when the state has no such include; the state is then
            // left untouched.
            host::Json indicators;
            host::Json ordered = host::Json::array();
            for (const auto& entry : children) {
                if (IsInclude(entry, "indicator_systems.json")) {
                    indicators = entry;
                } else {
                    ordered.push_back(entry);
                }
            }
            if (indicators.is_null()) {
                continue;
            }
            auto unlock = std::find_if(ordered.begin(), ordered.end(), [](const host::Json& entry) {
                return IsInclude(entry, "location_systems.json") ||
                       IsInclude(entry, "unlock_systems.json");
            });
            // When neither include is found, unlock is the end iterator and the entry is appended.
            // The iterator is not used again, because insert may invalidate it.
            ordered.insert(unlock, indicators);
            // children refers into scene, so this assignment is what changes the returned
            // document.
            children = ordered;
        }
    }
    return scene;
}

void UnlockSceneTest::SetUp() {
    // The injected objects sit in a static list, so an earlier test in the same process could
    // otherwise leave its own there.
    Ravlo::Bootstrap::ResetForTests();
    dataDir = testing_support::FreshDataDir("unlock");
}

void UnlockSceneTest::TearDown() {
    // The engine goes first, while the injected objects its systems hold are still in the list;
    // Launch keeps the same order.
    engine.reset();
    Ravlo::Bootstrap::ResetForTests();
}

// The edit callback runs once the scene is loaded and the listeners are attached but before the
// first frame, so it can change nodes before any frame has acted on them.
void UnlockSceneTest::Launch(int frames, const std::function<void()>& edit) {
    engine.reset();
    Ravlo::Bootstrap::ResetForTests();
    heard = Heard{};
    host::EngineOptions options;
    options.dataDir = dataDir;
    options.assetsDir = LAPIDARY_ASSETS_DIR;
    options.writeAnalyticsFile = false;
    options.sceneList = {kSceneFile};
    engine = std::make_unique<host::Engine>(options);
    host::SceneLoader::LoadJson(engine->GetScene(), engine->Templates(), WorkshopScene(),
                                kSceneFile.string());
    // Must come before Frames, or signals sent during the first frames would be lost from the log.
    Listen();
    if (edit) {
        edit();
    }
    Frames(frames);
    ASSERT_FALSE(engine->Failure()) << *engine->Failure();
}

// Listeners of order -1 hear each signal before the game's own listeners act on it.
void UnlockSceneTest::Listen() {
    host::SignalHub& signals = engine->Signals();
    signals.Get<ResourceChangeSignal>().AddListener(
        [this](ResourceType, int amount) {
            heard.log.push_back("money " + std::to_string(amount));
            // Only spending counts as a payment, stored as a positive number: -30 logs "money -30"
            // and adds 30 to payments. The amount and its time are pushed together, so equal
            // indexes belong together.
            if (amount < 0) {
                heard.payments.push_back(-amount);
                heard.paymentTimes.push_back(engine->Time().time);
            }
        },
        -1);
    signals.Get<BubbleUIUpdateSignal>().AddListener(
        [this](const BubbleUITransferData& data) {
            if (data.Type == BubbleUIType::Unlock) {
                heard.log.push_back("bubble " + std::to_string(data.Amount));
            }
        },
        -1);
    signals.Get<SequentialOpeningSignal>().AddListener(
        [this](bool) {
            heard.log.push_back("opening");
            ++heard.openings;
        },
        -1);
    signals.Get<PeopleQueueCheckSignal>().AddListener(
        [this](bool) {
            heard.log.push_back("queue");
            ++heard.queueChecks;
        },
        -1);
    signals.Get<EffectSignal>().AddListener(
        [this](const host::NodeRef& target, EffectType type) {
            if (type == EffectType::Unlock) {
                // Logs the name of the target's parent, not of the target itself, so a target that
                // is set needs a parent node. An empty target is logged as "none".
                heard.log.push_back("effect " + (target ? target->Parent()->Name() : "none"));
            }
        },
        -1);
    signals.Get<VibrationSignal>().AddListener(
        [this](host::HapticKind) {
            heard.log.push_back("vibration");
            ++heard.vibrations;
        },
        -1);
}

void UnlockSceneTest::Frames(int count) {
    for (int i = 0; i < count; ++i) {
        engine->Frame();
    }
}

// Counts game time, not wall-clock time, in whole frames, so the last one may run slightly past
// the end.
void UnlockSceneTest::Seconds(double seconds) {
    const double end = engine->Time().time + seconds;
    while (engine->Time().time < end) {
        engine->Frame();
    }
}

void UnlockSceneTest::Steps(int count) {
    const host::GameTime& time = engine->Time();
    // Aiming half a step short keeps rounding from costing an extra step: for 3 steps the goal is
    // 2.5 steps ahead, passed by the third and not by the second. The time is held by reference,
    // so the loop sees it advance.
    const double goal = time.fixedTime + (count - 0.5) * time.fixedDeltaTime;
    while (time.fixedTime < goal) {
        engine->Frame();
    }
}

void UnlockSceneTest::Store(const std::string& record) {
    engine.reset();  // its store's last write must land before this record, not after
    std::filesystem::create_directories(dataDir);
    host::KeyValueStore store(dataDir);
    store.SetString(Ravlo::PlayerDataInstaller::saveKey, record);
    store.Flush();
}

std::string UnlockSceneTest::StoredRecord() const {
    engine->Store().Flush();
    // A key that was never written gives an empty string.
    return engine->Store().GetString(Ravlo::PlayerDataInstaller::saveKey).value_or("");
}

Ravlo::PlayerData& UnlockSceneTest::Player() const {
    Ravlo::PlayerData* player = Injected<Ravlo::PlayerData>();
    // A function returning a reference cannot use ASSERT, so it throws, which GoogleTest reports
    // as a failure of the running test.
    if (player == nullptr) {
        throw std::runtime_error("the scene loaded no PlayerData");
    }
    return *player;
}

host::Node& UnlockSceneTest::Node(const std::string& path) const {
    host::Node* node = engine->GetScene().FindByPath(path);
    if (node == nullptr) {
        throw std::runtime_error("no node " + path);
    }
    return *node;
}

UnlockZoneComponent& UnlockSceneTest::Zone(const std::string& station) const {
    return At<UnlockZoneComponent>(station + "/unlockZone");
}

void UnlockSceneTest::StandAt(const std::string& path) {
    const glm::vec3 spot = Node(path).Position();
    // Takes only x and z and puts the player at height 0, whatever the height of the node. No
    // frame is run here, so the caller must run some before the game can react.
    Node("Player").SetPosition({spot.x, 0, spot.z});
}

// The middle of hall 1's free floor, away from every volume.
void UnlockSceneTest::StandAside() {
    Node("Player").SetPosition({0, 0, 4});
}

int UnlockSceneTest::Balance() const {
    for (const Ravlo::ResourceAmountData& entry : Player().resources) {
        if (entry.Type == ResourceType::Money) {
            return entry.Amount;
        }
    }
    // A record without a money entry counts as a balance of zero.
    return 0;
}

std::string UnlockSceneTest::PriceBubble(const std::string& station) const {
    return BubbleAt(station + "/unlockZone");
}

// An empty string means that no unlock bubble points at the node; "?" means that one does but has
// no component or label to read. Tests can thus tell a missing bubble from one without text to
// show.
std::string UnlockSceneTest::BubbleAt(const std::string& path) const {
    const host::Node& zone = Node(path);
    const auto* bubbles = engine->GetScene().FindComponent<BubbleUISystem>();
    if (bubbles == nullptr) {
        return "";
    }
    for (const auto& bubble : bubbles->Bubbles()) {
        // Targets are compared by address, so a bubble on another node of the same name does not
        // match.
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

// Keeps the order in which the events were recorded and leaves out other kinds, so tests can
// compare the whole list.
std::vector<std::string> UnlockSceneTest::DesignEvents() const {
    std::vector<std::string> names;
    for (const host::AnalyticsEvent& event : engine->GetAnalytics().Events()) {
        if (event.kind == "design") {
            names.push_back(event.name);
        }
    }
    return names;
}

}  // namespace unlock_test
