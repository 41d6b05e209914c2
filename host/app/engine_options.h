#pragma once
#include <any>
#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

namespace host {

// What a program sets up an engine with: the frame time, the seed, the folders and scenes.
struct EngineOptions {
    bool headless = true;
    double fixedFrameTime = 1.0 / 60.0;  // headless frames are this long
    std::uint64_t seed = 1;
    std::filesystem::path dataDir;                 // empty: the user's data directory
    std::filesystem::path assetsDir;               // holds scenes/ and templates/
    std::vector<std::filesystem::path> sceneList;  // by build index
    bool writeAnalyticsFile = true;
    bool debug = false;  // the developer panel's controls are live
    // The program's settings for the game layer (its tools for a run): carried to the game,
    // never read by the engine.
    std::any game;
};

}  // namespace host
