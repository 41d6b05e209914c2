/*
 * Measures the cost of one TweenEngine pass over 500 endless tweens. The engine is built only to
 * supply a scene with nodes to animate; the tweens live in a separate TweenEngine that the loop
 * advances directly, so no frame work enters the figure. Setup and the first pass stay outside the
 * timed loop.
 */
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "host/app/engine.h"
#include "host/tween/tween_engine.h"

namespace {

// One tween engine pass with 500 tweens running: moves, scales, rotations, punches and
// value tweens, each looping back and forth so none of them ends during the measurement.
void BM_TweenAnimate500(benchmark::State& state) {
    host::EngineOptions options;
    options.dataDir = std::filesystem::temp_directory_path() /
                      ("lapidary_tween_bench_" + std::to_string(::getpid()));
    options.writeAnalyticsFile = false;
    auto engine = std::make_unique<host::Engine>(options);
    host::TweenEngine tweens(11);
    std::vector<float> values(100);
    for (int i = 0; i < 500; ++i) {
        host::Node& node = engine->GetScene().CreateNode("n" + std::to_string(i));
        // Lengths run from 0.50 to 0.99 seconds, so the tweens turn around at different passes.
        // Case 0, for example, gets 0.50, 0.55 and so on up to 0.95.
        const float duration = 0.5f + 0.01f * static_cast<float>(i % 50);
        host::TweenHandle tween;
        switch (i % 5) {
            case 0:
                tween = tweens.LocalMove(node, {1, 2, 3}, duration);
                break;
            case 1:
                tween = tweens.Scale(node, 2.0f, duration);
                break;
            case 2:
                tween = tweens.LocalRotate(node, {0, 90, 0}, duration);
                break;
            case 3:
                tween = tweens.PunchScale(node, glm::vec3(0.2f), duration);
                break;
            default:
                // Reached when i % 5 is 4, so i / 5 runs from 0 (i = 4) to 99 (i = 499) and fills
                // the 100 slots exactly once. The lambda keeps a raw pointer, so values must not
                // be resized afterwards.
                float* value = &values[static_cast<std::size_t>(i / 5)];
                tween = tweens.Float(node, 0, 1, duration, [value](float v) { *value = v; });
                break;
        }
        tween->SetLoops(-1, true);
    }
    tweens.Animate(1.0f / 60);  // every tween reads its start values once, outside the loop
    for (auto _ : state) {
        tweens.Animate(1.0f / 60);
        benchmark::DoNotOptimize(values.data());
    }
    state.SetItemsProcessed(state.iterations() * 500);
    engine.reset();
    std::filesystem::remove_all(options.dataDir);
}
BENCHMARK(BM_TweenAnimate500)->Repetitions(9)->ReportAggregatesOnly(true);

}  // namespace
