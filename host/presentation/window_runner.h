#pragma once
#include <optional>
#include <string>
#include <vector>

namespace host {

class Engine;
class ScriptPlayer;
struct CommandLine;

// Runs the engine in a window: input from the window, one engine frame per displayed frame,
// the scene and UI drawn, the developer overlay on F1, F11 for fullscreen. Minimising stops
// the game clock; it resumes without a jump. With --screenshot the frame after the last
// frame or script step is saved as a PNG and the program ends.
class WindowRunner {
public:
    // Returns the exit code; `errors` gathers script failures for the report.
    static int Run(Engine& engine, const CommandLine& options, std::optional<ScriptPlayer>& script,
                   std::vector<std::string>& errors);
};

}  // namespace host
