/*
 * Times the update of the bubble and progress indicators alone, without the rest of a frame.
 * BenchScene assembles a small scene as JSON, and StartBenchScene writes it to a temporary
 * directory, loads it and runs three frames. Each benchmark then adds target nodes, dispatches one
 * signal per target, runs one more frame so that the systems can take the signals in, and calls
 * OnUpdate directly in the timed loop. The targets belong to the engine's scene, so the engine is
 * released only after the loop and the counters are done.
 */
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <string>

#include "framework/bootstrap/bootstrap.h"
#include "framework/systems/game_system.h"
#include "framework/systems/i_initing.h"
#include "game/indicators/bubble_ui_system.h"
#include "game/indicators/progress_ui_system.h"
#include "game/world/bubble_ui_update_signal.h"
#include "game/world/progress_ui_update_signal.h"
#include "host/app/engine.h"
#include "host/scene/node.h"

namespace {

using host::Json;

// Publishes the player at init, as the movement system does in the game.
class BenchPlayerSystem : public Ravlo::GameSystem, public Ravlo::IIniting {
public:
    // Needs the inherited game pointer to be set before init runs, since it is dereferenced here
    // without a check.
    void OnInit() override {
        game->player = playerNode;
        game->playerCapacity = 1;
    }
    // The base class describes its fields first, so the inherited ones stay in the table. The
    // string "playerNode" is the key BenchScene uses to fill this reference.
    static void Describe(host::Fields<BenchPlayerSystem>& fields) {
        Ravlo::GameSystem::Describe(fields);
        fields.Add("playerNode", &BenchPlayerSystem::playerNode);
    }
    host::NodeRef playerNode;
};

// Builds one entry of a node's "components" array. Without a second argument the entry carries an
// empty fields object, which leaves the component's defaults alone.
Json Component(const std::string& className, Json fields = Json::object()) {
    return {{"class", className}, {"fields", std::move(fields)}};
}

// Makes a full-size screen node whose Content child starts inactive. The type has to be one of the
// numbers listed in additionalScreens of the Gameplay state, here 101 for bubbles and 102 for
// progress.
Json ScreenNode(const std::string& name, const std::string& className, int type) {
    const Json stretched = Component("UiRect", {{"stretch", true}, {"size", {0, 0}}});
    Json content = {{"name", "Content"}, {"active", false}};
    content["components"] = Json::array({stretched});
    Json node = {{"name", name}, {"children", Json::array({content})}};
    node["components"] = Json::array({stretched, Component(className, {{"type", type}})});
    return node;
}

// The level's geometry and camera, the framework's start-up, the two screens and a Gameplay
// state with the shipped indicator systems.
Json BenchScene() {
    std::ifstream part(std::filesystem::path(LAPIDARY_ASSETS_DIR) /
                       "scenes/parts/indicator_systems.json");
    Json gameplay = {{"name", "Gameplay"}};
    gameplay["components"] = Json::array({Component(
        "GameStateSetuper",
        {{"type", 2}, {"useAdditionalScreens", true}, {"additionalScreens", {101, 102}}})});
    Json world = {{"name", "BenchPlayer"}};
    world["components"] = Json::array({Component("BenchPlayerSystem", {{"playerNode", "Player"}})});
    gameplay["children"] = Json::array({world});
    const Json shipped = Json::parse(part);
    for (const auto& system : shipped["nodes"]) {
        gameplay["children"].push_back(system);
    }
    Json installers = {{"name", "Installers"}, {"children", Json::array()}};
    for (const char* name :
         {"GameStateInstaller", "PlayerDataInstaller", "PoolInstaller", "InjectionsInstaller"}) {
        Json fields = Json::object();
        if (std::string(name) == "GameStateInstaller") {
            // The 2 matches the type given to the Gameplay state's GameStateSetuper above; the two
            // have to change together. The other three installers get no fields.
            fields = {{"useArray", true}, {"getFromScene", true}, {"gameStatesOrder", {2}}};
        }
        installers["children"].push_back(
            {{"name", name}, {"components", Json::array({Component(name, fields)})}});
    }
    Json background = {{"name", "Background"}, {"components", {Component("UiImage")}}};
    Json canvas = {{"name", "Canvas"}};
    canvas["components"] = Json::array({Component("UiCanvas")});
    // The Background node has to stay a direct child of Canvas under this name, because the
    // UIManager entry below refers to it as "Canvas/Background".
    canvas["children"] = Json::array({background, ScreenNode("Bubbles", "BubbleUIScreen", 101),
                                      ScreenNode("Progress", "ProgressUIScreen", 102)});
    Json nodes = Json::array();
    nodes.push_back({{"name", "Bootstrap"},
                     {"components",
                      {Component("Bootstrap", {{"config", {{"class", "GameConfig"}}},
                                               {"game", {{"class", "GameData"}}}})}}});
    nodes.push_back(installers);
    nodes.push_back(canvas);
    nodes.push_back(
        {{"name", "UIManager"},
         {"components", {Component("UIManager", {{"backgroundScreen", "Canvas/Background"}})}}});
    nodes.push_back({{"name", "Level"}, {"template", "Workshop"}});
    nodes.push_back({{"name", "Player"}, {"template", "Player"}});
    nodes.push_back({{"name", "States"}, {"children", Json::array({gameplay})}});
    return {{"nodes", nodes}};
}

std::unique_ptr<host::Engine> StartBenchScene(const std::string& name) {
    const auto dir = std::filesystem::temp_directory_path() /
                     ("lapidary-bench-" + name + "-" + std::to_string(::getpid()));
    std::filesystem::remove_all(dir);
    std::filesystem::create_directories(dir);
    // The stream is a temporary, so it is flushed and closed at the end of this statement, before
    // LoadSceneFile opens the same path.
    std::ofstream(dir / "scene.json") << BenchScene().dump();
    host::EngineOptions options;
    options.dataDir = dir;
    options.assetsDir = LAPIDARY_ASSETS_DIR;
    options.writeAnalyticsFile = false;
    auto engine = std::make_unique<host::Engine>(options);
    engine->LoadSceneFile(dir / "scene.json");
    for (int i = 0; i < 3; ++i) {
        engine->Frame();
    }
    return engine;
}

// Targets spread over the hall, a few of them beyond the player's reach.
std::vector<host::Node*> AddTargets(host::Engine& engine, int count) {
    std::vector<host::Node*> targets;
    for (int i = 0; i < count; ++i) {
        host::Node& node = engine.GetScene().CreateNode("Target" + std::to_string(i));
        // Lays the targets out in rows of five, 3 apart in x from -6 to 6, with rows 4 apart in z.
        // Target 7 lands at x = 2 * 3 - 6 = 0 and z = 1 * 4 = 4.
        node.SetPosition({static_cast<float>(i % 5) * 3 - 6, 0, static_cast<float>(i / 5) * 4});
        targets.push_back(&node);
    }
    return targets;
}

// Every target moves a little each frame, so every bubble eases towards a new point.
void Nudge(const std::vector<host::Node*>& targets, int frame) {
    // Alternating the sign brings the targets back every second frame, so they don't drift however
    // many iterations run.
    const float step = (frame % 2 == 0) ? 0.05f : -0.05f;
    for (host::Node* target : targets) {
        target->SetPosition(target->Position() + glm::vec3(step, 0, 0));
    }
}

// 20 bubbles of every kind over the targets; `moving` nudges every target each frame, else
// they all hang still under a still camera, the common case while the player works a station.
void RunBubbles(benchmark::State& state, bool moving) {
    auto engine = StartBenchScene(moving ? "bubbles" : "still_bubbles");
    const std::vector<host::Node*> targets = AddTargets(*engine, 20);
    auto& signal = engine->Signals().Get<BubbleUIUpdateSignal>();
    const BubbleUIType kinds[] = {BubbleUIType::People, BubbleUIType::Unlock, BubbleUIType::Upgrade,
                                  BubbleUIType::UnlockAssistant};
    for (std::size_t i = 0; i < targets.size(); ++i) {
        // Cycling through the four kinds gives five bubbles of each for the 20 targets.
        const BubbleUIType kind = kinds[i % 4];
        // A hire marker shows on amount 1; the others take it as a price.
        const int amount = kind == BubbleUIType::UnlockAssistant ? 1 : 10 + static_cast<int>(i);
        signal.Dispatch({kind, targets[i]->Ref(), ItemType::RingJewelry, amount});
    }
    // Run before the timed loop, so whatever this frame does with the new signals stays out of the
    // measurement.
    engine->Frame();
    auto* system = engine->GetScene().FindComponent<BubbleUISystem>(true);
    if (system == nullptr || engine->Failure()) {
        // An engine failure is reported in preference to the fallback text, which is used only
        // when the system was not found and the engine recorded no failure.
        state.SkipWithError(engine->Failure().value_or("no BubbleUISystem in the scene").c_str());
        return;
    }
    int frame = 0;
    for (auto _ : state) {
        if (moving) {
            // The nudge is inside the timed loop, so the moving figure also includes setting 20
            // positions; the still one does not. The counter is raised first, so the first step is
            // -0.05.
            Nudge(targets, ++frame);
        }
        system->OnUpdate();
    }
    // Reports how many bubbles the system really holds, so a run that measured fewer than expected
    // can be told from its output. It has to be read before the engine, and the system with it, is
    // released.
    state.counters["bubbles"] = static_cast<double>(system->Bubbles().size());
    engine.reset();
}

void BM_BubbleUISystemUpdate20Bubbles(benchmark::State& state) {
    RunBubbles(state, true);
}
BENCHMARK(BM_BubbleUISystemUpdate20Bubbles)->Unit(benchmark::kMicrosecond);

void BM_BubbleUISystemUpdate20StillBubbles(benchmark::State& state) {
    RunBubbles(state, false);
}
BENCHMARK(BM_BubbleUISystemUpdate20StillBubbles)->Unit(benchmark::kMicrosecond);

void BM_ProgressUISystemUpdate5Rings(benchmark::State& state) {
    auto engine = StartBenchScene("rings");
    const std::vector<host::Node*> targets = AddTargets(*engine, 5);
    auto& signal = engine->Signals().Get<ProgressUIUpdateSignal>();
    // Read once before the loop, so all five signals carry the same time.
    const float now = static_cast<float>(engine->Time().time);
    for (host::Node* target : targets) {
        signal.Dispatch({target->Ref(), now, 1e6f});
    }
    engine->Frame();
    auto* system = engine->GetScene().FindComponent<ProgressUISystem>(true);
    if (system == nullptr || engine->Failure()) {
        state.SkipWithError(engine->Failure().value_or("no ProgressUISystem in the scene").c_str());
        return;
    }
    int frame = 0;
    for (auto _ : state) {
        // As in the moving bubble run, shifting the targets counts towards the measured time, here
        // for five nodes in a single row at z = 0.
        Nudge(targets, ++frame);
        system->OnUpdate();
    }
    state.counters["rings"] = static_cast<double>(system->ProgressList().size());
    engine.reset();
}
BENCHMARK(BM_ProgressUISystemUpdate5Rings)->Unit(benchmark::kMicrosecond);

}  // namespace

// The scene JSON names the component by this string, so it must match the one passed to Component
// in BenchScene.
LAPIDARY_REGISTER_COMPONENT(BenchPlayerSystem, "BenchPlayerSystem")
