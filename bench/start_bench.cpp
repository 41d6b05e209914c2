#include <benchmark/benchmark.h>

#include <filesystem>
#include <memory>
#include <string>

#include "bench/bench_workshop.h"
#include "framework/bootstrap/bootstrap.h"
#include "host/app/engine.h"
#include "host/navigation_scene/navigation_module.h"

namespace start_bench {

using bench_support::kScene;

// What `lapidary --headless` does before its first update: the engine made, the workshop
// loaded, and the first frame, in which every installer and OnInit runs. With range(0) the
// data folder keeps the walkable mesh of an earlier start, as every start after the first
// finds it; without, the mesh is built.
[[gnu::noinline]] void StartToFirstUpdate(const std::filesystem::path& dataDir, bool cached) {
    Ravlo::Bootstrap::ResetForTests();
    host::Engine engine(bench_support::WorkshopOptions(dataDir));
    engine.Navigation().SetUseCache(cached);
    engine.LoadSceneFile(kScene);
    engine.Frame();
    benchmark::DoNotOptimize(engine.FrameCount());
}

void BM_HeadlessStartToFirstUpdate(benchmark::State& state) {
    const bool cached = state.range(0) != 0;
    const std::filesystem::path dataDir = bench_support::FreshDataDir("start");
    StartToFirstUpdate(dataDir, true);  // leaves the mesh in the cache
    for (auto _ : state) {
        state.PauseTiming();
        std::filesystem::remove(dataDir / "saveKey.json");  // every start a new game
        state.ResumeTiming();
        StartToFirstUpdate(dataDir, cached);
    }
    Ravlo::Bootstrap::ResetForTests();
    std::filesystem::remove_all(dataDir);
}
BENCHMARK(BM_HeadlessStartToFirstUpdate)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

}  // namespace start_bench
