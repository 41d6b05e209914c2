#pragma once
#include <unistd.h>

#include <filesystem>
#include <memory>
#include <string>

#include "bench/bench_paths.h"
#include "host/app/engine.h"
#include "host/app/script_player.h"

namespace bench_support {

// An empty data folder of the benchmark's own under the temporary folder.
inline std::filesystem::path FreshDataDir(const std::string& name) {
    const std::filesystem::path dir = std::filesystem::temp_directory_path() /
                                      ("lapidary-" + name + "-bench-" + std::to_string(::getpid()));
    std::filesystem::remove_all(dir);
    return dir;
}

// What `lapidary --headless --data-dir` starts the shipped workshop with.
inline host::EngineOptions WorkshopOptions(const std::filesystem::path& dataDir) {
    host::EngineOptions options;
    options.dataDir = dataDir;
    options.assetsDir = kAssets;
    options.writeAnalyticsFile = false;
    options.sceneList = {kScene};
    return options;
}

// A headless engine on the workshop, on a phone's 540x960 screen, with the scene loaded.
inline std::unique_ptr<host::Engine> OpenWorkshop(const host::EngineOptions& options) {
    auto engine = std::make_unique<host::Engine>(options);
    engine->Screen().size = {540, 960};
    engine->Screen().safeMax = engine->Screen().size;
    engine->LoadSceneFile(kScene);
    return engine;
}

// Plays a scripted joystick file to its end, one frame per tick.
inline void PlayScript(host::Engine& engine, const std::filesystem::path& file) {
    host::ScriptPlayer script = host::ScriptPlayer::FromFile(file);
    while (!script.Finished()) {
        script.Tick(engine);
        engine.Frame();
    }
}

}  // namespace bench_support
