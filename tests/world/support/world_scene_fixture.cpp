/*
 * Runs tests on the workshop scene, which is read from its file and patched in memory with the
 * parts it lacks. Launch resets the framework's statics, starts a new engine on the test's data
 * folder and loads the patched scene. Game and Player then find their objects in the framework's
 * injection list, so they need a launch first. Store and StoredRecord use the same save key and
 * folder, which is how a record passes from one launch to the next.
 */
#include "world/support/world_scene_fixture.h"

#include <cmath>
#include <fstream>
#include <iterator>
#include <stdexcept>

#include "framework/bootstrap/bootstrap.h"
#include "framework/data/player_data_installer.h"
#include "host/scene/scene.h"
#include "host/scene/scene_loader.h"
#include "host/store/key_value_store.h"
#include "support/test_engine.h"

namespace world_test {
namespace {

const std::filesystem::path kSceneFile =
    std::filesystem::path(LAPIDARY_ASSETS_DIR) / "scenes" / "workshop.json";

host::Json Include(const std::string& part) {
    return host::Json{{"include", "parts/" + part}};
}

bool HasEntry(const host::Json& list, const std::string& key, const std::string& value) {
    for (const auto& entry : list) {
        if (entry.contains(key) && entry[key] == value) {
            return true;
        }
    }
    return false;
}

// The result points into the list itself, so it must not be kept while entries are added there.
// WorkshopScene therefore finishes adding top-level nodes before it looks up States and Canvas.
host::Json* Child(host::Json& list, const std::string& name) {
    for (auto& entry : list) {
        if (entry.value("name", "") == name) {
            return &entry;
        }
    }
    return nullptr;
}

// Null if the first node is missing, has no children, or has no child of the second name.
host::Json* At(host::Json& nodes, const std::string& first, const std::string& second) {
    host::Json* node = Child(nodes, first);
    if (node == nullptr || !node->contains("children")) {
        return nullptr;
    }
    return Child((*node)["children"], second);
}

// Gives a screen's Content node the children of its part file instead of the inline ones.
void UseScreenPart(host::Json& canvasChildren, const std::string& screen, const std::string& part) {
    host::Json* node = Child(canvasChildren, screen);
    if (node == nullptr) {
        return;
    }
    host::Json* content = Child((*node)["children"], "Content");
    if (content != nullptr) {
        (*content)["children"] = host::Json::array({Include(part)});
    }
}

// The last injected object of class T: the one the systems hold.
template <class T>
T* Injected() {
    const auto& items = Ravlo::Bootstrap::itemsToInject;
    // Searching from the back lets a later object of the same type win over an earlier one.
    for (auto it = items.rbegin(); it != items.rend(); ++it) {
        if (auto* found = dynamic_cast<T*>(it->get())) {
            return found;
        }
    }
    return nullptr;
}

// Whether the level already gives the player this component (in its template or by an
// attach part).
bool LevelGivesPlayer(const std::string& className) {
    const std::filesystem::path assets = LAPIDARY_ASSETS_DIR;
    for (const auto& file : {assets / "templates" / "Player.json",
                             assets / "scenes" / "parts" / "world_attach.json"}) {
        std::ifstream in(file);
        const std::string text((std::istreambuf_iterator<char>(in)),
                               std::istreambuf_iterator<char>());
        // A plain text search; the quotes around the name keep a longer class name from matching.
        // A file that cannot be opened reads as empty text and counts as not having the component.
        if (text.find("\"" + className + "\"") != std::string::npos) {
            return true;
        }
    }
    return false;
}

}  // namespace

host::Json WorkshopScene() {
    std::ifstream in(kSceneFile);
    host::Json scene = host::Json::parse(in);
    host::Json& nodes = scene["nodes"];
    // Added only when absent, so a scene file that already has the level does not get it twice.
    // The same holds for the camera and the world systems below.
    if (!HasEntry(nodes, "template", "Workshop")) {
        nodes.push_back({{"template", "Workshop"}, {"name", "Workshop"}});
    }
    // Until the player's template carries its character component, give it one here.
    if (!LevelGivesPlayer("CharacterComponent")) {
        for (auto& node : nodes) {
            if (node.value("template", "") == "Workshop") {
                // Indexing a node without this key adds a null, which is not an array and is
                // replaced by an empty one. An existing list is kept and only extended.
                if (!node["attach"].is_array()) {
                    node["attach"] = host::Json::array();
                }
                node["attach"].push_back({{"Player",
                                           {{{"class", "CharacterComponent"},
                                             {"fields",
                                              {{"animator", "Player"},
                                               {"anchorPoint", "Player/anchorPoint"},
                                               {"progressPoint", "Player/progressPoint"},
                                               {"productionPoint", "Player/productionPoint"},
                                               {"stackPoint", "Player/stackPoint"}}}}}}});
            }
        }
    }
    if (!HasEntry(nodes, "include", "parts/camera.json")) {
        nodes.push_back(Include("camera.json"));
    }
    if (host::Json* gameplay = At(nodes, "States", "Gameplay")) {
        host::Json& children = (*gameplay)["children"];
        if (!children.is_array()) {
            children = host::Json::array();
        }
        if (!HasEntry(children, "include", "parts/world_systems.json")) {
            children.push_back(Include("world_systems.json"));
        }
    }
    if (host::Json* canvas = Child(nodes, "Canvas")) {
        // These need no check for an earlier include: the children are replaced, not extended, so
        // doing it again gives the same scene.
        UseScreenPart((*canvas)["children"], "ResourceScreen", "resource_screen.json");
        UseScreenPart((*canvas)["children"], "DebugScreen", "debug_screen.json");
    }
    return scene;
}

void WorldSceneTest::SetUp() {
    Ravlo::Bootstrap::ResetForTests();
    dataDir = testing_support::FreshDataDir("world");
}

void WorldSceneTest::TearDown() {
    // The engine goes first, so whatever its scene does while closing still finds the framework's
    // statics in place.
    engine.reset();
    Ravlo::Bootstrap::ResetForTests();
}

void WorldSceneTest::Launch(int frames, bool debug) {
    // The previous engine is gone before the next one opens the same data folder, so the new one
    // starts from what the old one left there.
    engine.reset();
    Ravlo::Bootstrap::ResetForTests();
    host::EngineOptions options;
    options.dataDir = dataDir;
    options.assetsDir = LAPIDARY_ASSETS_DIR;
    options.writeAnalyticsFile = false;
    options.sceneList = {kSceneFile};
    options.debug = debug;
    engine = std::make_unique<host::Engine>(options);
    host::SceneLoader::LoadJson(engine->GetScene(), engine->Templates(), WorkshopScene(),
                                kSceneFile.string());
    Frames(frames);
    // Reports a failure from loading or from the frames just run. The assertion leaves only this
    // function, so the calling test goes on unless it checks for itself.
    ASSERT_FALSE(engine->Failure()) << *engine->Failure();
}

void WorldSceneTest::Frames(int count) {
    for (int i = 0; i < count; ++i) {
        engine->Frame();
    }
}

int WorldSceneTest::PhysicsSteps() const {
    const host::GameTime& time = engine->Time();
    // Rounded, not cut off: the quotient of two floating-point times can fall just short of a
    // whole number, and 2.9999 must count as 3 steps.
    return static_cast<int>(std::lround(time.fixedTime / time.fixedDeltaTime));
}

void WorldSceneTest::Steps(int count) {
    // The goal is counted in physics steps because a frame need not hold exactly one. With 5 steps
    // done and a count of 3, frames run until at least 8 have passed.
    const int goal = PhysicsSteps() + count;
    while (PhysicsSteps() < goal) {
        engine->Frame();
    }
}

Ravlo::GameData& WorldSceneTest::Game() const {
    Ravlo::GameData* game = Injected<Ravlo::GameData>();
    // Throwing ends the test with a clear message, where a null could not be returned as a
    // reference.
    if (game == nullptr) {
        throw std::runtime_error("the scene made no GameData");
    }
    return *game;
}

Ravlo::PlayerData& WorldSceneTest::Player() const {
    Ravlo::PlayerData* player = Injected<Ravlo::PlayerData>();
    if (player == nullptr) {
        throw std::runtime_error("the scene loaded no PlayerData");
    }
    return *player;
}

host::Node* WorldSceneTest::Find(const std::string& path) const {
    host::Node* node = engine->GetScene().FindByPath(path);
    // Records a failure but still returns the null, so callers must check the result before using
    // it.
    EXPECT_NE(node, nullptr) << "no node " << path;
    return node;
}

std::string WorldSceneTest::StoredRecord() const {
    engine->Store().Flush();
    // A launch that has saved nothing yields an empty string, so a search in the result simply
    // finds nothing.
    return engine->Store().GetString(Ravlo::PlayerDataInstaller::saveKey).value_or("");
}

void WorldSceneTest::Store(const std::string& record) {
    // The folder may not exist yet, as a record can be stored before the first launch. The store
    // object lives only for this call and is flushed before it closes, so a following Launch can
    // read the record.
    std::filesystem::create_directories(dataDir);
    host::KeyValueStore store(dataDir);
    store.SetString(Ravlo::PlayerDataInstaller::saveKey, record);
    store.Flush();
}

}  // namespace world_test
