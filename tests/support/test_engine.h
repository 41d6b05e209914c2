#pragma once
#include <unistd.h>
#include <filesystem>
#include <memory>
#include <string>

#include "host/app/engine.h"

namespace testing_support {

// The engine's own fixed frame and physics step, as the headless runs use them.
constexpr double kFrame = 1.0 / 60;
constexpr double kStep = 0.02;

// The scripted first loop many tests replay: start pack to the first sale.
inline std::filesystem::path FirstLoopScript() {
    return std::filesystem::path(LAPIDARY_ASSETS_DIR).parent_path() / "tests" / "unlocking" /
           "data" / "first_loop.json";
}

// A fresh, empty data folder per call, under the build tree.
inline std::filesystem::path FreshDataDir(const std::string& name) {
#ifdef LAPIDARY_DATA_TMP
    std::filesystem::path root = LAPIDARY_DATA_TMP;
#else
    std::filesystem::path root = std::filesystem::temp_directory_path() / "lapidary-tests";
#endif
    static int counter = 0;
    auto dir = root / (name + "-" + std::to_string(::getpid()) + "-" + std::to_string(++counter));
    std::filesystem::remove_all(dir);
    std::filesystem::create_directories(dir);
    return dir;
}

// A headless engine on the game's assets with its own data folder.
inline std::unique_ptr<host::Engine> MakeEngine(const std::string& name, std::uint64_t seed = 1) {
    host::EngineOptions options;
    options.seed = seed;
    options.dataDir = FreshDataDir(name);
    options.assetsDir = LAPIDARY_ASSETS_DIR;
    options.writeAnalyticsFile = false;
    return std::make_unique<host::Engine>(options);
}

}  // namespace testing_support
