#include <benchmark/benchmark.h>
#include <unistd.h>

#include <filesystem>
#include <memory>
#include <string>

#include "bench/bench_paths.h"
#include "framework/bootstrap/bootstrap.h"
#include "host/app/engine.h"
#include "host/app/script_player.h"

namespace steady_frame_bench {

using bench_support::kAssets;
using bench_support::kFirstLoopScript;
using bench_support::kScene;

constexpr int kFrames = 600;  // ten seconds of game time per iteration

// The frames stand in a function of their own, so that `valgrind --tool=callgrind
// --toggle-collect='*MeasuredFrames*' lapidary_bench --benchmark_filter=Steady
// --benchmark_min_time=0.0001` counts exactly kFrames of them.
[[gnu::noinline]] void MeasuredFrames(host::Engine& engine) {
    for (int i = 0; i < kFrames; ++i) {
        engine.Frame();
    }
}

// The first loop's steady frame: the script played through, then standing still while the
// desk keeps its five customers, the bubbles over them and the money counter up to date.
void BM_FirstLoopSteadyFrame(benchmark::State& state) {
    Ravlo::Bootstrap::ResetForTests();
    host::EngineOptions options;
    const std::filesystem::path dataDir = std::filesystem::temp_directory_path() /
                                          ("lapidary-steady-bench-" + std::to_string(::getpid()));
    std::filesystem::remove_all(dataDir);
    options.dataDir = dataDir;
    options.assetsDir = kAssets;
    options.writeAnalyticsFile = false;
    options.sceneList = {kScene};
    auto engine = std::make_unique<host::Engine>(options);
    engine->Screen().size = {540, 960};
    engine->Screen().safeMax = engine->Screen().size;
    engine->LoadSceneFile(kScene);
    host::ScriptPlayer script = host::ScriptPlayer::FromFile(kFirstLoopScript);
    while (!script.Finished()) {
        script.Tick(*engine);
        engine->Frame();
    }
    for (int i = 0; i < 300; ++i) {
        engine->Frame();  // the last customers settle in the queue
    }
    for (auto _ : state) {
        MeasuredFrames(*engine);
    }
    state.SetItemsProcessed(state.iterations() * kFrames);
    engine.reset();
    Ravlo::Bootstrap::ResetForTests();
    std::filesystem::remove_all(dataDir);
}
BENCHMARK(BM_FirstLoopSteadyFrame)->Unit(benchmark::kMillisecond);

}  // namespace steady_frame_bench
