#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "bench/bench_workshop.h"
#include "framework/bootstrap/bootstrap.h"
#include "game/autoplay/run_tools.h"
#include "host/app/engine.h"

namespace autoplay_minutes_bench {

// Minutes are counted in frames, 60 x 60 = 3600, and not by the clock.
constexpr int kFramesPerMinute = 60 * 60;
constexpr std::int64_t kLongestGame = 13000 * 60;  // the autoplay test's bound, in frames

// Takes a copy, so sorting leaves the caller's order alone. An even count gives the upper middle:
// {1, 2, 3, 4} gives 3.
double Median(std::vector<double> values) {
    std::sort(values.begin(), values.end());
    return values.empty() ? 0 : values[values.size() / 2];
}

// The player bot plays the whole game from a new data folder, every frame timed; the figure
// is the median frame of the game minute whose median is the highest.
void BM_AutoplayMostExpensiveMinute(benchmark::State& state) {
    for (auto _ : state) {
        const std::filesystem::path dataDir = bench_support::FreshDataDir("autoplay");
        host::EngineOptions options = bench_support::WorkshopOptions(dataDir);
        RunTools tools;
        tools.autoplay = true;
        tools.endWhenDone = true;
        options.game = tools;
        auto engine = bench_support::OpenWorkshop(options);
        std::vector<double> minute;
        minute.reserve(kFramesPerMinute);
        double worst = 0;
        int worstMinute = 0;
        int minutes = 0;
        while (!engine->PendingExit() && !engine->Failure() &&
               engine->FrameCount() < kLongestGame) {
            const auto start = std::chrono::steady_clock::now();
            engine->Frame();
            const auto end = std::chrono::steady_clock::now();
            minute.push_back(std::chrono::duration<double, std::micro>(end - start).count());
            if (static_cast<int>(minute.size()) == kFramesPerMinute) {
                const double median = Median(minute);
                if (median > worst) {
                    worst = median;
                    worstMinute = minutes;
                }
                ++minutes;
                minute.clear();
            }
        }
        state.counters["worst_minute_median_us"] = worst;
        state.counters["worst_minute"] = worstMinute;
        state.counters["minutes"] = minutes;
        state.counters["finished"] = engine->PendingExit() && engine->PendingExit()->code == 0;
        engine.reset();
        std::filesystem::remove_all(dataDir);
    }
}
BENCHMARK(BM_AutoplayMostExpensiveMinute)->Unit(benchmark::kSecond)->Iterations(1);

}  // namespace autoplay_minutes_bench

namespace autoplay_minutes_bench {

// One game minute of the bot's play with the hall as it is half an hour in (customers at every
// desk, assistants at work): the game is played there untimed once, then each iteration times
// the next minute of it.
void BM_AutoplayMinuteHalfAnHourIn(benchmark::State& state) {
    const std::filesystem::path dataDir = bench_support::FreshDataDir("autoplay-minute");
    host::EngineOptions options = bench_support::WorkshopOptions(dataDir);
    RunTools tools;
    tools.autoplay = true;
    options.game = tools;
    auto engine = bench_support::OpenWorkshop(options);
    const auto play = [&engine](std::int64_t frames) {
        for (std::int64_t i = 0; i < frames && !engine->PendingExit() && !engine->Failure(); ++i) {
            engine->Frame();
        }
    };
    play(30 * kFramesPerMinute);
    for (auto _ : state) {
        play(kFramesPerMinute);
    }
    state.counters["game_s_per_s"] = benchmark::Counter(
        static_cast<double>(state.iterations()) * 60, benchmark::Counter::kIsRate);
    engine.reset();
    std::filesystem::remove_all(dataDir);
}
BENCHMARK(BM_AutoplayMinuteHalfAnHourIn)->Unit(benchmark::kMillisecond)->Iterations(3);

}  // namespace autoplay_minutes_bench
