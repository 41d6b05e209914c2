#include <benchmark/benchmark.h>

#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>

#include "bench/bench_workshop.h"
#include "framework/bootstrap/bootstrap.h"
#include "host/platform/gl/renderer.h"
#include "host/platform/sdl_window.h"
#include "host/presentation/frame_builder.h"

namespace frame_counts_bench {

// An offscreen window and renderer, and the workshop opened on a fresh data folder: with the
// record of everything bought, or none.
struct DrawnWorkshop {
    std::unique_ptr<host::SdlWindow> window;
    std::unique_ptr<host::Renderer> renderer;
    std::unique_ptr<host::Engine> engine;
    std::filesystem::path dataDir;

    bool Open(const char* name, bool everything, std::string* error) {
        setenv("SDL_VIDEODRIVER", "offscreen", 0);
        window = host::SdlWindow::Create("lapidary bench", 540, 960, error);
        renderer = std::make_unique<host::Renderer>();
        if (!window || !renderer->Init(error)) {
            return false;
        }
        dataDir = bench_support::FreshDataDir(name);
        if (everything) {
            std::filesystem::create_directories(dataDir);
            std::filesystem::copy_file(bench_support::kAssets.parent_path() / "tests" /
                                           "unlocking" / "data" / "everything_bought_record.json",
                                       dataDir / "saveKey.json");
        }
        engine = bench_support::OpenWorkshop(bench_support::WorkshopOptions(dataDir));
        return true;
    }
    ~DrawnWorkshop() {
        renderer.reset();
        window.reset();
        engine.reset();
        if (!dataDir.empty()) {
            std::filesystem::remove_all(dataDir);
        }
    }
};

// What a phone's driver is asked for by one workshop frame, at the start and with everything
// bought: the renderer's own counts of GL calls (and of state calls it saved), draws and
// triangles, and the driver's count of fragments per pixel. The time is the draw's, waited out.
void BM_WorkshopFrameCounts(benchmark::State& state) {
    DrawnWorkshop workshop;
    std::string error;
    if (!workshop.Open("frame-counts", state.range(0) != 0, &error)) {
        state.SkipWithError(error.c_str());
        return;
    }
    host::Engine* engine = workshop.engine.get();
    host::Renderer* renderer = workshop.renderer.get();
    const host::SdlWindow* window = workshop.window.get();
    for (int i = 0; i < 120; ++i) {
        engine->Frame();
    }
    const auto icons = [&](const host::MeshData* mesh) { return renderer->IconFor(mesh); };
    const host::RenderFrame frame = host::FrameBuilder::Build(*engine, {}, icons);
    const glm::ivec2 drawable = window->DrawableSize();
    renderer->MeasureFragments(true);
    renderer->Draw(frame, drawable, 1.0f);  // uploads and glyphs, once
    for (auto _ : state) {
        renderer->Draw(frame, drawable, 1.0f);
        renderer->Finish();
    }
    const host::RenderStats& stats = renderer->Stats();
    state.counters["gl_calls"] = stats.glCalls;
    state.counters["state_calls"] = stats.stateCalls;
    state.counters["state_calls_saved"] = stats.stateCallsSaved;
    state.counters["draws"] = stats.drawCalls;
    state.counters["mesh_draws"] = stats.meshDrawCalls;
    state.counters["triangles"] = static_cast<double>(stats.triangles);
    state.counters["fragments_per_pixel"] = stats.fragmentsPerPixel;
}
// What submitting a live frame costs the processor, everything bought: the engine plays on (its
// characters walk, items settle and are taken), and each iteration builds and draws the frame
// as a runner does, the still things merged and the figures batched. The process's CPU time
// counts the driver's share of the work too; on a phone's browser every call is checked again.
void BM_WorkshopFrameSubmission(benchmark::State& state) {
    DrawnWorkshop workshop;
    std::string error;
    if (!workshop.Open("frame-submission", true, &error)) {
        state.SkipWithError(error.c_str());
        return;
    }
    host::Engine* engine = workshop.engine.get();
    host::Renderer* renderer = workshop.renderer.get();
    const host::SdlWindow* window = workshop.window.get();
    const auto icons = [&](const host::MeshData* mesh) { return renderer->IconFor(mesh); };
    const glm::ivec2 drawable = window->DrawableSize();
    // Long enough for the still things to have been merged.
    for (int i = 0; i < 120; ++i) {
        engine->Frame();
        renderer->Draw(host::FrameBuilder::Build(*engine, {}, icons), drawable, 1.0f);
        renderer->EndFrame();
    }
    for (auto _ : state) {
        engine->Frame();
        renderer->Draw(host::FrameBuilder::Build(*engine, {}, icons), drawable, 1.0f);
        renderer->EndFrame();
    }
    const host::RenderStats& stats = renderer->Stats();
    state.counters["gl_calls"] = stats.glCalls;
    state.counters["draws"] = stats.drawCalls;
    state.counters["mesh_draws"] = stats.meshDrawCalls;
}
BENCHMARK(BM_WorkshopFrameSubmission)->Unit(benchmark::kMillisecond)->MinTime(2.0);

BENCHMARK(BM_WorkshopFrameCounts)
    ->ArgName("everything_bought")
    ->Arg(0)
    ->Arg(1)
    ->Unit(benchmark::kMillisecond);

}  // namespace frame_counts_bench
