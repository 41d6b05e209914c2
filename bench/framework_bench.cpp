/*
 * Times three things: saving a large player record, running one frame of the workshop scene, and
 * launching the headless binary for a single frame. The first two share StartWorkshop, which
 * builds an engine on an emptied data directory and runs ten frames before any timing starts. The
 * third leaves this process and times a shell command from launch to exit.
 */
#include <benchmark/benchmark.h>

#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>

#include "framework/bootstrap/bootstrap.h"
#include "framework/data/player_data_installer.h"
#include "host/app/engine.h"
#include "host/scene/scene.h"

namespace {

// The process id keeps simultaneous runs apart, and emptying the directory first stops a saved
// record left under the same name from changing the result.
std::filesystem::path BenchDataDir(const std::string& name) {
    const auto dir = std::filesystem::temp_directory_path() /
                     ("lapidary-bench-" + name + "-" + std::to_string(::getpid()));
    std::filesystem::remove_all(dir);
    std::filesystem::create_directories(dir);
    return dir;
}

// The workshop scene, started and settled.
std::unique_ptr<host::Engine> StartWorkshop(const std::string& name) {
    host::EngineOptions options;
    options.dataDir = BenchDataDir(name);
    options.assetsDir = LAPIDARY_ASSETS_DIR;
    options.writeAnalyticsFile = false;
    options.sceneList = {std::filesystem::path(LAPIDARY_ASSETS_DIR) / "scenes" / "workshop.json"};
    auto engine = std::make_unique<host::Engine>(options);
    engine->LoadSceneFile(options.sceneList.front());
    for (int i = 0; i < 10; ++i) {
        engine->Frame();
    }
    return engine;
}

// A record of late play: every unlock paid, a full staff, upgrades bought, a large balance.
void FillLateGame(Ravlo::PlayerData& data) {
    data.gameLaunch = true;
    data.tutorial = 7;
    data.resources = {{ResourceType::Money, 1284503}};
    for (int i = 0; i < 30; ++i) {
        // Every third entry costs 0 and the rest 150 * i, so Building_3 gets 0 and Building_4 gets
        // 600.
        data.buildings.push_back({"Building_" + std::to_string(i), i % 3 == 0 ? 0 : 150 * i});
    }
    for (int i = 0; i < 20; ++i) {
        // Dividing by 4 puts four assistants in each of five locations: numbers 4 to 7 all go to
        // Location_1.
        data.assistants.push_back(
            {"Location_" + std::to_string(i / 4), "Assistant_" + std::to_string(i)});
    }
    data.playerUpgrades = {5, 4, 3};
    data.startPack = 12;
    data.openObjectNumber = 50;
}

void BM_SaveGameLateRecord(benchmark::State& state) {
    auto engine = StartWorkshop("save");
    auto* installer = engine->GetScene().FindComponent<Ravlo::PlayerDataInstaller>();
    FillLateGame(*installer->data);
    Ravlo::BootstrapContext& game = Ravlo::Bootstrap::Of(*engine);
    for (auto _ : state) {
        game.SaveGame();
    }
    // Flushed after the loop, so this call is not part of the measured time.
    engine->Store().Flush();
    engine.reset();
}
BENCHMARK(BM_SaveGameLateRecord)->Unit(benchmark::kMicrosecond)->Repetitions(5);

void BM_FrameWorkshopNoSystems(benchmark::State& state) {
    auto engine = StartWorkshop("frame");
    for (auto _ : state) {
        engine->Frame();
    }
    engine.reset();
}
BENCHMARK(BM_FrameWorkshopNoSystems)->Unit(benchmark::kMicrosecond)->Repetitions(5);

// The whole program: start, load the workshop, one frame (the first update), exit.
void BM_ProcessStartToFirstUpdate(benchmark::State& state) {
    const auto dir = BenchDataDir("process");
    const std::string command = std::string("'") + LAPIDARY_BINARY +
                                "' --headless --frames 1 --data-dir '" + dir.string() +
                                "' >/dev/null 2>&1";
    for (auto _ : state) {
        if (std::system(command.c_str()) != 0) {
            state.SkipWithError("lapidary did not exit cleanly");
            break;
        }
    }
}
// Real time is used because the work happens in a child process, which this process's own CPU time
// would miss.
BENCHMARK(BM_ProcessStartToFirstUpdate)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime()
    ->Iterations(20)
    ->Repetitions(5);

}  // namespace
