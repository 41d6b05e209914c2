#include <benchmark/benchmark.h>

#include <memory>
#include <vector>

#include "host/app/engine.h"
#include "host/navigation_scene/nav_agent.h"
#include "host/navigation_scene/navigation_module.h"
#include "host/scene/scene_loader.h"

namespace {

std::unique_ptr<host::Engine> LevelEngine() {
    host::EngineOptions options;
    options.assetsDir = LAPIDARY_ASSETS_DIR;
    options.dataDir = std::filesystem::temp_directory_path() / "lapidary-bench-world";
    options.writeAnalyticsFile = false;
    auto engine = std::make_unique<host::Engine>(options);
    host::SceneLoader::LoadJson(engine->GetScene(), engine->Templates(),
                                host::Json::parse(R"({"nodes": [{"template": "Workshop"}]})"),
                                "bench");
    return engine;
}

// Building the walkable mesh of both halls from the level's floors and station bodies.
void BM_WalkableMeshOfBothHalls(benchmark::State& state) {
    auto engine = LevelEngine();
    engine->Navigation().SetUseBaked(false);
    engine->Navigation().SetUseCache(false);
    for (auto _ : state) {
        engine->Navigation().ForgetBuiltInputs();
        benchmark::DoNotOptimize(engine->Navigation().Rebuild());
    }
}
BENCHMARK(BM_WalkableMeshOfBothHalls)->Unit(benchmark::kMillisecond);

// A start whose data folder keeps the mesh an earlier start built from the same level.
void BM_WalkableMeshFromTheCache(benchmark::State& state) {
    auto engine = LevelEngine();
    engine->Navigation().SetUseBaked(false);
    engine->Navigation().Rebuild();  // builds and keeps it
    for (auto _ : state) {
        engine->Navigation().ForgetBuiltInputs();
        benchmark::DoNotOptimize(engine->Navigation().Rebuild());
    }
    state.counters["builds"] = engine->Navigation().BuildCount();
}
BENCHMARK(BM_WalkableMeshFromTheCache)->Unit(benchmark::kMillisecond);

// Asking for the mesh again with nothing changed, as every unlock and the start do.
void BM_WalkableMeshUnchanged(benchmark::State& state) {
    auto engine = LevelEngine();
    engine->Navigation().Rebuild();
    for (auto _ : state) {
        benchmark::DoNotOptimize(engine->Navigation().Rebuild());
    }
}
BENCHMARK(BM_WalkableMeshUnchanged)->Unit(benchmark::kMicrosecond);

// One frame of the level with 50 walkers crossing hall 1 back and forth: physics step,
// crowd update and node sync.
void BM_FrameWithFiftyWalkers(benchmark::State& state) {
    auto engine = LevelEngine();
    engine->Navigation().Rebuild();
    std::vector<host::NavAgent*> agents;
    for (int i = 0; i < 50; ++i) {
        host::Node& node = engine->GetScene().CreateNode("walker");
        node.SetPosition(
            glm::vec3(-6.0f + 0.25f * static_cast<float>(i), 0, 0.5f * static_cast<float>(i % 10)));
        auto* agent = node.AddComponent<host::NavAgent>();
        agent->obstacleAvoidanceType = static_cast<host::AvoidanceQuality>(state.range(0));
        agent->ApplySettings();
        agents.push_back(agent);
    }
    engine->Frame();
    int tick = 0;
    for (auto _ : state) {
        if (++tick % 240 == 1) {
            for (std::size_t i = 0; i < agents.size(); ++i) {
                const float side = (tick / 240 + static_cast<int>(i)) % 2 == 0 ? -5.0f : 5.0f;
                agents[i]->SetDestination(glm::vec3(side, 0, 1.0f + 0.2f * static_cast<float>(i)));
            }
        }
        engine->Frame();
    }
}
BENCHMARK(BM_FrameWithFiftyWalkers)->Arg(4)->Arg(2)->Arg(0)->Unit(benchmark::kMicrosecond);

}  // namespace

namespace {

// The frame loop itself: an engine with an empty scene and nothing to run.
void BM_EmptyLoopFrame(benchmark::State& state) {
    host::EngineOptions options;
    options.assetsDir = LAPIDARY_ASSETS_DIR;
    options.dataDir = std::filesystem::temp_directory_path() / "lapidary-bench-empty";
    options.writeAnalyticsFile = false;
    host::Engine engine(options);
    for (auto _ : state) {
        engine.Frame();
    }
}
BENCHMARK(BM_EmptyLoopFrame)->Unit(benchmark::kMicrosecond);

}  // namespace
