#include "host/app/game_runner.h"

#include <cstdio>
#include <memory>

#include "host/app/engine.h"
#include "host/scene/load_error.h"

namespace host {
namespace {

constexpr int exitBadInput = 2;

EngineOptions MakeEngineOptions(const CommandLine& options, const std::filesystem::path& assets) {
    EngineOptions engine;
    engine.headless = options.headless;
    engine.seed = options.seed;
    engine.dataDir = options.dataDir;
    engine.assetsDir = assets;
    engine.sceneList = {assets / "scenes" / "workshop.json", assets / "scenes" / "showcase.json"};
    if (!options.scene.empty()) {
        engine.sceneList.front() = options.scene;
    }
    return engine;
}

bool ReachedLimit(const Engine& engine, const CommandLine& options) {
    if (options.frames && engine.FrameCount() >= *options.frames) {
        return true;
    }
    return options.seconds && engine.Time().frameTime + 1e-9 >= *options.seconds;
}

}  // namespace

GameRunner::GameRunner(std::filesystem::path assetsDir, std::vector<std::string> args)
    : assetsDir(std::move(assetsDir)), args(std::move(args)) {}

int GameRunner::Run() {
    CommandLine options;
    if (auto error = CommandLine::Parse(args, options)) {
        std::fprintf(stderr, "lapidary: %s\n", error->c_str());
        return exitBadInput;
    }
    if (options.help) {
        std::fputs(CommandLine::Usage(), stdout);
        return 0;
    }
    try {
        return RunHeadless(options);
    } catch (const LoadError& error) {
        std::fprintf(stderr, "lapidary: %s\n", error.what());
        return exitBadInput;
    }
}

int GameRunner::RunHeadless(const CommandLine& options) {
    Engine engine(MakeEngineOptions(options, assetsDir));
    engine.LoadSceneFile(*engine.ScenePath(0));
    if (!options.frames && !options.seconds) {
        std::fputs("lapidary: headless runs need --frames or --seconds\n", stderr);
        return exitBadInput;
    }
    while (!ReachedLimit(engine, options)) {
        engine.Frame();
        if (engine.Failure()) {
            std::fprintf(stderr, "lapidary: %s\n", engine.Failure()->c_str());
            return exitBadInput;
        }
    }
    return 0;
}

}  // namespace host
