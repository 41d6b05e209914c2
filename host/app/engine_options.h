#pragma once
#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

namespace host {

struct EngineOptions {
    bool headless = true;
    double fixedFrameTime = 1.0 / 60.0;  // headless frames are this long
    std::uint64_t seed = 1;
    std::filesystem::path dataDir;                 // empty: the user's data directory
    std::filesystem::path assetsDir;               // holds scenes/ and templates/
    std::vector<std::filesystem::path> sceneList;  // by build index
    bool writeAnalyticsFile = true;
    bool debug = false;  // the developer panel's controls are live
    // Tools that watch or play a run; the game's systems for them stay inert when unset.
    bool autoplay = false;           // the player bot has the stick
    bool checkInvariants = false;    // conservation laws checked after every frame
    std::filesystem::path timeline;  // chart of the run's economy, written at exit
    bool report = false;             // a run report is written at exit
};

}  // namespace host
