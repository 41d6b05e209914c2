#include <benchmark/benchmark.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "bench/bench_paths.h"
#include "framework/bootstrap/bootstrap.h"
#include "game/sales/cashbox_component.h"
#include "game/unlocking/unlock_zone_system.h"
#include "host/app/engine.h"
#include "host/app/script_player.h"
#include "host/scene/scene.h"

namespace {

using bench_support::kAssets;
using bench_support::kFirstLoopScript;
using bench_support::kScene;

// The shipped scene from a new data folder, as `lapidary --headless --data-dir` starts it.
std::unique_ptr<host::Engine> NewGame(const std::string& name) {
    host::EngineOptions options;
    options.dataDir = std::filesystem::temp_directory_path() /
                      ("lapidary-unlock-bench-" + name + "-" + std::to_string(::getpid()));
    std::filesystem::remove_all(options.dataDir);
    options.assetsDir = kAssets;
    options.writeAnalyticsFile = false;
    options.sceneList = {kScene};
    auto engine = std::make_unique<host::Engine>(options);
    engine->LoadSceneFile(kScene);
    return engine;
}

// Plays the first loop; false (with the reason in the state) when it does not finish.
bool PlayFirstLoop(host::Engine& engine, benchmark::State& state) {
    host::ScriptPlayer script = host::ScriptPlayer::FromFile(kFirstLoopScript);
    while (!script.Finished()) {
        script.Tick(engine);
        engine.Frame();
    }
    if (script.Failed() || engine.Failure()) {
        state.SkipWithError("the first loop did not play through");
        return false;
    }
    return true;
}

double Percentile(std::vector<double> values, double share) {
    std::sort(values.begin(), values.end());
    const auto index = static_cast<std::size_t>(share * static_cast<double>(values.size() - 1));
    return values[index];
}

// The whole scripted first loop (start pack, four purchases, a ring made and sold), from a
// new data folder: wall time per run.
void BM_FirstLoopScript(benchmark::State& state) {
    std::int64_t frames = 0;
    for (auto _ : state) {
        state.PauseTiming();
        auto engine = NewGame("loop");
        state.ResumeTiming();
        if (!PlayFirstLoop(*engine, state)) {
            return;
        }
        frames = engine->FrameCount();
        state.PauseTiming();
        engine.reset();
        state.ResumeTiming();
    }
    state.counters["frames"] = static_cast<double>(frames);
}
BENCHMARK(BM_FirstLoopScript)->Unit(benchmark::kMillisecond)->Iterations(5);

// After the loop, ten minutes of game time standing still while the desk keeps its five
// customers: every frame of every system and the host, timed one by one.
void BM_TenMinutesStandingStill(benchmark::State& state) {
    auto engine = NewGame("idle");
    if (!PlayFirstLoop(*engine, state)) {
        return;
    }
    constexpr int kFrames = 10 * 60 * 60;
    std::vector<double> micros;
    micros.reserve(kFrames);
    for (auto _ : state) {
        micros.clear();
        for (int i = 0; i < kFrames; ++i) {
            const auto start = std::chrono::steady_clock::now();
            engine->Frame();
            const auto end = std::chrono::steady_clock::now();
            micros.push_back(std::chrono::duration<double, std::micro>(end - start).count());
        }
    }
    int customers = 0;
    for (const CashboxComponent* desk : CashboxComponent::Hashset(*engine).Snapshot()) {
        customers += desk->GetPeopleCount();
    }
    state.counters["customers"] = customers;
    state.counters["median_us"] = Percentile(micros, 0.5);
    state.counters["p99_us"] = Percentile(micros, 0.99);
}
BENCHMARK(BM_TenMinutesStandingStill)->Unit(benchmark::kMillisecond)->Iterations(1);

// The re-evaluation every opening runs: all of hall 1's zones with their objects looked up,
// records matched and bubbles re-sent.
void BM_LoadingInformation(benchmark::State& state) {
    auto engine = NewGame("loading");
    for (int i = 0; i < 3; ++i) {
        engine->Frame();
    }
    auto* system = engine->GetScene().FindComponent<UnlockZoneSystem>();
    if (system == nullptr) {
        state.SkipWithError("no UnlockZoneSystem in the scene");
        return;
    }
    for (auto _ : state) {
        system->LoadingInformation(true);
    }
}
BENCHMARK(BM_LoadingInformation)->Unit(benchmark::kMicrosecond);

}  // namespace
