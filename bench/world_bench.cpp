/*
 * Times single systems and signals of the game world inside a small scene that is written as JSON
 * in code. Each benchmark builds its own WorldBench, which loads that scene into a new engine,
 * runs a few frames so that the bootstrap has its systems, and keeps pointers to what will be
 * measured. The timed loops then call those systems directly instead of running engine frames, so
 * physics, drawing and the other systems stay out of the figures. Setup stands before the loop and
 * is not timed. Everything reached through the pointers belongs to the engine and is gone once it
 * is reset.
 */
#include <benchmark/benchmark.h>

#include <unistd.h>

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "framework/bootstrap/bootstrap.h"
#include "game/world/camera_billboard.h"
#include "game/world/camera_movement_system.h"
#include "game/world/item_component.h"
#include "game/world/player_input_system.h"
#include "game/world/player_movement_system.h"
#include "game/world/resource_change_signal.h"
#include "game/world/vibration_system.h"
#include "host/app/engine.h"
#include "host/scene/scene.h"
#include "host/scene/scene_loader.h"
#include "host/tween/tween_engine.h"

namespace {

using host::Json;

// Sets how many items the WorldBench constructor pushes, and so the load behind the carried
// counter.
constexpr int kCarried = 40;
constexpr int kBillboards = 20;

// Gives an empty folder per benchmark name and process: "world-save" in process 4321 gets
// lapidary-bench-world-save-4321.
std::filesystem::path BenchDataDir(const std::string& name) {
    const auto dir = std::filesystem::temp_directory_path() /
                     ("lapidary-bench-" + name + "-" + std::to_string(::getpid()));
    // The library may call a benchmark function several times in one process, and the path is then
    // the same. Clearing it first keeps a save from the previous call out of this one.
    std::filesystem::remove_all(dir);
    std::filesystem::create_directories(dir);
    return dir;
}

// Builds one screen node: a stretched rect, the screen component, and a child named Content that
// starts inactive and includes the part file. The object paths in the callers' fields run through
// that child, as in "DebugScreen/Content/DebugPanel", so its name and the screen's name have to
// agree with them. The fields are taken by value, so adding the type leaves the caller's object
// alone.
Json Screen(const std::string& name, const std::string& screenClass, int type, Json fields,
            const std::string& part) {
    fields["type"] = type;
    return {{"name", name},
            {"components",
             {{{"class", "UiRect"}, {"fields", {{"stretch", true}}}},
              {{"class", screenClass}, {"fields", fields}}}},
            {"children",
             {{{"name", "Content"},
               {"active", false},
               {"components", {{{"class", "UiRect"}, {"fields", {{"stretch", true}}}}}},
               {"children", {{{"include", "parts/" + part}}}}}}}};
}

// Only this folder's systems, on a bare player and camera, so that the figures are theirs and
// not the rest of the game's.
Json WorldOnlyScene() {
    // CharacterComponent finds its animator and stack point by the paths "Player" and
    // "Player/stackPoint", so renaming either node means changing these fields too.
    const Json player = {
        {"name", "Player"},
        {"tag", "Player"},
        {"components",
         {{{"class", "Rigidbody"}, {"fields", {{"bodyType", 2}}}},
          {{"class", "SphereCollider"}, {"fields", {{"radius", 0.4}}}},
          {{"class", "Animator"},
           {"fields",
            {{"parameters",
              {{{"name", "isRun"}, {"kind", 1}},
               {{"name", "isTakeRun"}, {"kind", 1}},
               {{"name", "isTake"}, {"kind", 1}},
               {{"name", "speed"}, {"kind", 0}}}}}}},
          {{"class", "CharacterComponent"},
           {"fields", {{"animator", "Player"}, {"stackPoint", "Player/stackPoint"}}}}}},
        {"children", {{{"name", "stackPoint"}, {"position", {0, 1.16, 0.5}}}}}};
    // An explicit array, so the node list keeps its kind even with a count of zero.
    Json billboards = Json::array();
    // The billboards stand in a row one unit apart, from x = 0 to x = 19 at height 1.
    for (int i = 0; i < kBillboards; ++i) {
        billboards.push_back(
            {{"name", "Billboard" + std::to_string(i)},
             {"position", {i, 1, 0}},
             {"components", {{{"class", "CameraBillboard"}, {"fields", {{"billboardY", true}}}}}}});
    }
    // Several numbers here have to agree. State 2 in gameStatesOrder is the type of the Gameplay
    // node, and its additionalScreens 103 and 107 are the types given to the two Screen calls. The
    // systems under test come in through parts/world_systems.json below that state.
    return {{"nodes",
             {{{"name", "Bootstrap"},
               {"components",
                {{{"class", "Bootstrap"},
                  {"fields",
                   {{"config", {{"class", "GameConfig"}}}, {"game", {{"class", "GameData"}}}}}}}}},
              {{"name", "Installers"},
               {"children",
                {{{"name", "GameStateInstaller"},
                  {"components",
                   {{{"class", "GameStateInstaller"},
                     {"fields",
                      {{"useArray", true}, {"getFromScene", true}, {"gameStatesOrder", {2}}}}}}}},
                 {{"name", "PlayerDataInstaller"},
                  {"components", {{{"class", "PlayerDataInstaller"}}}}},
                 {{"name", "InjectionsInstaller"},
                  {"components", {{{"class", "InjectionsInstaller"}}}}}}}},
              {{"include", "parts/camera.json"}},
              {{"name", "Joystick"}, {"components", {{{"class", "Joystick"}}}}},
              {{"name", "MainCamera"},
               {"position", {0, 24, -17}},
               {"rotation", {55, 0, 0}},
               {"components", {{{"class", "Camera"}}}}},
              player,
              {{"name", "Billboards"}, {"children", billboards}},
              {{"name", "Canvas"},
               {"components", {{{"class", "UiCanvas"}}}},
               {"children",
                {Screen("ResourceScreen", "ResourceUIScreen", 103,
                        {{"resourcesUI",
                          {{{"Type", 0},
                            {"Sprite", "coin"},
                            {"Text", "ResourceScreen/Content/Money/Amount"}}}}},
                        "resource_screen.json"),
                 Screen("DebugScreen", "DebugUIScreen", 107,
                        {{"debugOpen", "DebugScreen/Content/DebugOpen"},
                         {"debugPanel", "DebugScreen/Content/DebugPanel"},
                         {"openButton", "DebugScreen/Content/DebugOpen"},
                         {"closeButton", "DebugScreen/Content/DebugPanel/Close"},
                         {"moneyButton", "DebugScreen/Content/DebugPanel/AddMoney"}},
                        "debug_screen.json")}}},
              {{"name", "UIManager"}, {"components", {{{"class", "UIManager"}}}}},
              {{"name", "States"},
               {"children",
                {{{"name", "Gameplay"},
                  {"components",
                   {{{"class", "GameStateSetuper"},
                     {"fields",
                      {{"type", 2},
                       {"useAdditionalScreens", true},
                       {"additionalScreens", {103, 107}},
                       {"allowedTransitions", Json::array()}}}}}},
                  {"children", {{{"include", "parts/world_systems.json"}}}}}}}}}}};
}

// Searches the bootstrap's injected items from the front and returns the first that is a T, or
// null when there is none. The pointer is borrowed; the list keeps ownership.
template <class T>
T* Injected(host::Engine& engine) {
    for (const auto& item : Ravlo::Bootstrap::Of(engine).itemsToInject) {
        if (auto* found = dynamic_cast<T*>(item.get())) {
            return found;
        }
    }
    return nullptr;
}

// The scene started and settled, with a carried stack of 40 and the stick held.
struct WorldBench {
    explicit WorldBench(const std::string& name) {
        host::EngineOptions options;
        options.dataDir = BenchDataDir(name);
        options.assetsDir = LAPIDARY_ASSETS_DIR;
        options.writeAnalyticsFile = false;
        engine = std::make_unique<host::Engine>(options);
        // Named as if it were a scene file, so that its parts resolve as the shipped scene's.
        const auto file =
            std::filesystem::path(LAPIDARY_ASSETS_DIR) / "scenes" / "world_bench.json";
        host::SceneLoader::LoadJson(engine->GetScene(), engine->Templates(), WorldOnlyScene(),
                                    file.string());
        // The installers and each system's OnInit run in frames, so the lookups below have to come
        // after these.
        for (int i = 0; i < 5; ++i) {
            engine->Frame();
        }
        // Fetched before the loop below, which pushes through it.
        game = Injected<Ravlo::GameData>(*engine);
        host::Node& base = engine->GetScene().CreateNode("CarriedBase");
        // Pushes Item0 to Item39 as bare nodes with nothing but an ItemComponent, all onto the
        // same base node and not onto the player's stack point.
        for (int i = 0; i < kCarried; ++i) {
            host::Node& item = engine->GetScene().CreateNode("Item" + std::to_string(i));
            game->itemList.Push(base, *item.AddComponent<ItemComponent>());
        }
        input = Ravlo::Bootstrap::Of(*engine).GetSystem<PlayerInputSystem>();
        movement = Ravlo::Bootstrap::Of(*engine).GetSystem<PlayerMovementSystem>();
        camera = Ravlo::Bootstrap::Of(*engine).GetSystem<CameraMovementSystem>();
        vibration = Ravlo::Bootstrap::Of(*engine).GetSystem<VibrationSystem>();
        // Collected once, so the timed loop does no scene search; billboards added later would not
        // be in the list.
        billboards = engine->GetScene().FindComponents<CameraBillboard>();
    }
    ~WorldBench() { engine.reset(); }

    // Owns the scene and systems that the pointers below refer to, so none of them may be used
    // after it is reset.
    std::unique_ptr<host::Engine> engine;
    Ravlo::GameData* game = nullptr;
    PlayerInputSystem* input = nullptr;
    PlayerMovementSystem* movement = nullptr;
    CameraMovementSystem* camera = nullptr;
    VibrationSystem* vibration = nullptr;
    std::vector<CameraBillboard*> billboards;
};

// What this folder's systems cost in one frame: the two updates, and the movement and camera
// of one physics step (a 60 Hz frame has at most one 50 Hz step), carrying 40 items.
void BM_WorldSystemsFrame(benchmark::State& state) {
    WorldBench bench("world-frame");
    float angle = 0;
    for (auto _ : state) {
        // Turns the heading by 0.1 radian per pass, a full circle in about 63 passes. Sine and
        // cosine keep the direction at length one, so the movement always gets a full push but
        // never settles on one heading.
        angle += 0.1f;
        // Written straight into the game data. The input system's OnUpdate is left out of this
        // loop because it would replace the value with the stick's.
        bench.game->direction = glm::vec3(std::sin(angle), 0, std::cos(angle));
        bench.vibration->OnUpdate();
        bench.movement->OnFixedUpdate();
        bench.camera->OnFixedUpdate();
    }
    state.counters["carried"] = static_cast<double>(bench.game->itemList.Count());
}
// Runs the whole function five times, each with a new WorldBench, and prints only the statistics
// over the five.
BENCHMARK(BM_WorldSystemsFrame)->Repetitions(5)->ReportAggregatesOnly(true);

// The save request alone, which a balance change always makes (the framework's part of it).
void BM_SaveRequest(benchmark::State& state) {
    WorldBench bench("world-save");
    Ravlo::BootstrapContext& game = Ravlo::Bootstrap::Of(*bench.engine);
    // No frame runs between the requests, so work that a later frame does for a save is not
    // counted.
    for (auto _ : state) {
        game.SaveGame();
    }
}
BENCHMARK(BM_SaveRequest)->Repetitions(5)->ReportAggregatesOnly(true);

// The input pass alone (a scene lookup-free copy of the stick).
void BM_PlayerInputUpdate(benchmark::State& state) {
    WorldBench bench("world-input");
    for (auto _ : state) {
        bench.input->OnUpdate();
        // Makes the compiler treat the direction as used, so the writes to it are kept.
        benchmark::DoNotOptimize(bench.game->direction);
    }
}
BENCHMARK(BM_PlayerInputUpdate)->Repetitions(5)->ReportAggregatesOnly(true);

// Twenty billboards turned to the camera in the late pass.
void BM_Billboards(benchmark::State& state) {
    WorldBench bench("world-billboards");
    for (auto _ : state) {
        for (CameraBillboard* billboard : bench.billboards) {
            billboard->LateUpdate();
        }
    }
    // Reports the number found in the scene, not kBillboards, so a change in what the scene holds
    // shows beside the time.
    state.counters["billboards"] = static_cast<double>(bench.billboards.size());
}
BENCHMARK(BM_Billboards)->Repetitions(5)->ReportAggregatesOnly(true);

// One balance change: apply, save request, counter text and punch restart.
void BM_BalanceChange(benchmark::State& state) {
    WorldBench bench("world-balance");
    // Looked up once outside the loop, so the time is that of the dispatch and not of finding the
    // signal.
    auto& signal = bench.engine->Signals().Get<ResourceChangeSignal>();
    host::TweenEngine& tweens = bench.engine->Tweens();
    for (auto _ : state) {
        // The balance is never put back: a thousand passes add 5000, so the counter text changes
        // on each pass and grows longer over a run.
        signal.Dispatch(ResourceType::Money, 5);
        // The frame's tween pass, which drops the killed punch; without it they pile up.
        tweens.Animate(0);
    }
}
BENCHMARK(BM_BalanceChange)->Repetitions(5)->ReportAggregatesOnly(true);

}  // namespace
