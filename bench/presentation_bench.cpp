#include <benchmark/benchmark.h>

#include <filesystem>
#include <memory>
#include <optional>
#include <string>

#include "bench/bench_workshop.h"
#include "framework/bootstrap/bootstrap.h"
#include "host/app/engine.h"
#include "host/presentation/frame_builder.h"
#include "host/view/camera.h"

namespace presentation_bench {

// The shipped workshop after the scripted first loop: five customers at the desk, the
// bubbles over them, the money counter; what a window would draw every frame.
struct PlayedWorkshop {
    std::filesystem::path dataDir;
    std::unique_ptr<host::Engine> engine;

    PlayedWorkshop() {
        dataDir = bench_support::FreshDataDir("presentation");
        engine = bench_support::OpenWorkshop(bench_support::WorkshopOptions(dataDir));
        bench_support::PlayScript(*engine, bench_support::kFirstLoopScript);
    }
    ~PlayedWorkshop() {
        engine.reset();
        std::filesystem::remove_all(dataDir);
    }
};

// The measured calls stand in functions of their own, so that `valgrind --tool=callgrind
// --toggle-collect=<name>` counts the instructions of the timed calls only (run with
// --benchmark_min_time=0.0001 for one iteration).
[[gnu::noinline]] host::RenderFrame MeasuredBuild(host::Engine& engine,
                                                  const host::FrameBuilder::Options& options,
                                                  const host::FrameBuilder::IconLookup& icons) {
    return host::FrameBuilder::Build(engine, options, icons);
}

[[gnu::noinline]] std::optional<glm::vec2> MeasuredProjection(const host::Camera& camera,
                                                              glm::vec3 world) {
    return camera.WorldToScreenPoint(world);
}

// Turning the scene into one RenderFrame: the work a drawn frame adds on top of the game's.
void BM_FrameBuilderAfterFirstLoop(benchmark::State& state) {
    PlayedWorkshop workshop;
    const host::FrameBuilder::Options options;
    const host::FrameBuilder::IconLookup icons = [](const host::MeshData* mesh) {
        return mesh != nullptr ? 0 : -1;
    };
    std::size_t meshes = 0;
    std::size_t ui = 0;
    // Meshes are made the first time they are named: that is start-up work, not the frame's.
    benchmark::DoNotOptimize(host::FrameBuilder::Build(*workshop.engine, options, icons));
    for (auto _ : state) {
        host::RenderFrame frame = MeasuredBuild(*workshop.engine, options, icons);
        meshes = frame.meshes.size();
        ui = frame.ui.size();
        benchmark::DoNotOptimize(frame);
    }
    state.counters["meshes"] = static_cast<double>(meshes);
    state.counters["ui"] = static_cast<double>(ui);
}
BENCHMARK(BM_FrameBuilderAfterFirstLoop)->Unit(benchmark::kMicrosecond);

// The main camera's projection of a world point, as every bubble and label asks it each frame.
void BM_WorldToScreenPoint(benchmark::State& state) {
    PlayedWorkshop workshop;
    const host::Camera* camera = host::Camera::Main(workshop.engine->GetScene());
    if (camera == nullptr) {
        state.SkipWithError("no main camera");
        return;
    }
    float x = 0;
    benchmark::DoNotOptimize(camera->WorldToScreenPoint(glm::vec3(x, 1, 2)));
    for (auto _ : state) {
        x += 0.001f;
        benchmark::DoNotOptimize(MeasuredProjection(*camera, glm::vec3(x, 1, 2)));
    }
}
BENCHMARK(BM_WorldToScreenPoint);

}  // namespace presentation_bench
