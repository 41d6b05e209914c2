#include <benchmark/benchmark.h>

#include <unistd.h>

#include <filesystem>
#include <memory>
#include <string>

#include "host/app/engine.h"
#include "host/scene/scene.h"
#include "host/scene/scene_loader.h"

namespace {

// A chain of `depth` nodes, each level with `width` leaf siblings beside the next link: every
// node sits under up to 100 others, so a loader that copies subtrees per level is quadratic.
std::string NestedScene(int depth, int width) {
    std::string text = R"({"nodes":[)";
    for (int level = 0; level < depth; ++level) {
        text += R"({"name":"n","children":[)";
        for (int i = 0; i < width; ++i) {
            text += R"({"name":"s)" + std::to_string(i) + R"("},)";
        }
    }
    text.pop_back();
    for (int level = 0; level < depth; ++level) {
        text += "]}";
    }
    return text + "]}";
}

// Load time against the node count at a fixed depth of 100: linear (BigO of N).
void BM_LoadNestedScene(benchmark::State& state) {
    const int width = static_cast<int>(state.range(0));
    const auto dir = std::filesystem::temp_directory_path() /
                     ("lapidary-bench-loader-" + std::to_string(::getpid()));
    std::filesystem::create_directories(dir);
    const auto file = dir / "nested.json";
    {
        std::FILE* out = std::fopen(file.c_str(), "wb");
        const std::string text = NestedScene(100, width);
        std::fwrite(text.data(), 1, text.size(), out);
        std::fclose(out);
    }
    host::EngineOptions options;
    options.dataDir = dir;
    options.assetsDir = LAPIDARY_ASSETS_DIR;
    options.writeAnalyticsFile = false;
    host::Engine engine(options);
    for (auto _ : state) {
        host::SceneLoader::LoadFile(engine.GetScene(), engine.Templates(), file);
        state.PauseTiming();
        engine.GetScene().Clear();
        state.ResumeTiming();
    }
    state.SetComplexityN(100 * (width + 1));
    std::filesystem::remove_all(dir);
}
BENCHMARK(BM_LoadNestedScene)
    ->Arg(10)
    ->Arg(100)
    ->Arg(1000)
    ->Complexity()
    ->Unit(benchmark::kMillisecond);

}  // namespace
