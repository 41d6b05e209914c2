#include <benchmark/benchmark.h>

#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>

#include "bench/bench_workshop.h"
#include "framework/bootstrap/bootstrap.h"
#include "host/app/engine.h"
#include "host/navigation_scene/navigation_module.h"

namespace start_bench {

using bench_support::kScene;

enum Start : std::int64_t {
    kNewFolder,     // a player's first start: the mesh shipped with the level is loaded
    kCachedFolder,  // every later start: the data folder keeps the mesh of an earlier one
    kBuilt,         // neither: the mesh is built, as when the level has changed since its bake
};

// What `lapidary --headless` does before its first update: the engine made, the workshop
// loaded, and the first frame, in which every installer and OnInit runs.
[[gnu::noinline]] void StartToFirstUpdate(const std::filesystem::path& dataDir, Start start) {
    host::Engine engine(bench_support::WorkshopOptions(dataDir));
    engine.Navigation().SetUseBaked(start == kNewFolder);
    engine.Navigation().SetUseCache(start != kBuilt);
    engine.LoadSceneFile(kScene);
    engine.Frame();
    benchmark::DoNotOptimize(engine.FrameCount());
}

void BM_HeadlessStartToFirstUpdate(benchmark::State& state) {
    const auto start = static_cast<Start>(state.range(0));
    const std::filesystem::path dataDir = bench_support::FreshDataDir("start");
    StartToFirstUpdate(dataDir, kCachedFolder);  // leaves the mesh in the cache
    for (auto _ : state) {
        state.PauseTiming();
        std::filesystem::remove(dataDir / "saveKey.json");  // every start a new game
        if (start == kNewFolder) {
            std::filesystem::remove_all(dataDir / "cache");
        }
        state.ResumeTiming();
        StartToFirstUpdate(dataDir, start);
    }
    std::filesystem::remove_all(dataDir);
}
BENCHMARK(BM_HeadlessStartToFirstUpdate)
    ->Arg(kNewFolder)
    ->Arg(kCachedFolder)
    ->Arg(kBuilt)
    ->Unit(benchmark::kMillisecond);

}  // namespace start_bench
