#pragma once
#include <filesystem>

namespace host {
class Engine;
}

// What the program asks of the game's own tools for a run: the player bot, the conservation
// check, the timeline chart and the report's extra sections. The program hands them over in the
// engine options' game settings, which the engine carries without reading; a run given none
// (a test's engine, the browser) leaves every tool inert.
struct RunTools {
    bool autoplay = false;           // the player bot has the stick
    bool endWhenDone = false;        // the bot ends the run once everything is open (headless)
    bool checkInvariants = false;    // conservation laws checked after every frame
    std::filesystem::path timeline;  // chart of the run's economy, written at exit
    bool report = false;             // a run report is written at exit

    // The engine's, or the defaults when its program gave none.
    static const RunTools& Of(const host::Engine& engine);
};
