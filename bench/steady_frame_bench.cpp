#include <benchmark/benchmark.h>

#include <filesystem>
#include <memory>
#include <string>

#include "bench/bench_workshop.h"
#include "framework/bootstrap/bootstrap.h"
#include "host/app/engine.h"

namespace steady_frame_bench {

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
    const std::filesystem::path dataDir = bench_support::FreshDataDir("steady");
    auto engine = bench_support::OpenWorkshop(bench_support::WorkshopOptions(dataDir));
    bench_support::PlayScript(*engine, bench_support::kFirstLoopScript);
    for (int i = 0; i < 300; ++i) {
        engine->Frame();  // the last customers settle in the queue
    }
    for (auto _ : state) {
        MeasuredFrames(*engine);
    }
    state.SetItemsProcessed(state.iterations() * kFrames);
    engine.reset();
    std::filesystem::remove_all(dataDir);
}
BENCHMARK(BM_FirstLoopSteadyFrame)->Unit(benchmark::kMillisecond);

}  // namespace steady_frame_bench
