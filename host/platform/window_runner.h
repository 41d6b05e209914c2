#pragma once
#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

namespace host {

class Engine;
class ScriptPlayer;

// What the program asks of the window (from its command line).
struct WindowOptions {
    int windowWidth = 540;
    int windowHeight = 960;
    bool overlay = false;
    bool profile = false;
    std::string camera;
    std::filesystem::path screenshot;
    std::optional<std::int64_t> frames;
    std::optional<double> seconds;
};

// Runs the engine in a window: input from the window, one engine frame per displayed frame,
// the scene and UI drawn, the developer overlay on F1, F11 for fullscreen. Minimising stops
// the game clock; it resumes without a jump. With --screenshot the frame after the last
// frame or script step is saved as a PNG and the program ends.
class WindowRunner {
public:
    // Returns the exit code; `errors` gathers script failures for the report.
    static int Run(Engine& engine, const WindowOptions& options,
                   std::optional<ScriptPlayer>& script, std::vector<std::string>& errors);
};

}  // namespace host
