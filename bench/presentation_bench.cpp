#include <benchmark/benchmark.h>
#include <unistd.h>

#include <filesystem>
#include <memory>
#include <optional>
#include <string>

#include "bench/bench_paths.h"
#include "framework/bootstrap/bootstrap.h"
#include "host/app/engine.h"
#include "host/app/script_player.h"
#include "host/presentation/frame_builder.h"
#include "host/view/camera.h"

namespace presentation_bench {

using bench_support::kAssets;
using bench_support::kFirstLoopScript;
using bench_support::kScene;

// The shipped workshop after the scripted first loop: five customers at the desk, the
// bubbles over them, the money counter; what a window would draw every frame.
struct PlayedWorkshop {
    std::filesystem::path dataDir;
    std::unique_ptr<host::Engine> engine;

    PlayedWorkshop() {
        Ravlo::Bootstrap::ResetForTests();
        host::EngineOptions options;
        dataDir = std::filesystem::temp_directory_path() /
                  ("lapidary-presentation-bench-" + std::to_string(::getpid()));
        std::filesystem::remove_all(dataDir);
        options.dataDir = dataDir;
        options.assetsDir = kAssets;
        options.writeAnalyticsFile = false;
        options.sceneList = {kScene};
        engine = std::make_unique<host::Engine>(options);
        engine->Screen().size = {540, 960};
        engine->Screen().safeMax = engine->Screen().size;
        engine->LoadSceneFile(kScene);
        host::ScriptPlayer script = host::ScriptPlayer::FromFile(kFirstLoopScript);
        while (!script.Finished()) {
            script.Tick(*engine);
            engine->Frame();
        }
    }
    ~PlayedWorkshop() {
        engine.reset();
        Ravlo::Bootstrap::ResetForTests();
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
