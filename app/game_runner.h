#pragma once
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "app/command_line.h"

namespace host {

class Engine;
class ScriptPlayer;
class WindowRunner;

// The program around the engine: reads the command line, finds the assets, takes the data
// folder, opens the window, starts the scene, runs frames (headless or in a window) and turns
// every load fault into one message and exit code 2.
class GameRunner {
public:
    // `executable` is where the program file is (the assets are found from it); `version` is
    // what --version prints.
    GameRunner(std::filesystem::path executable, std::string version,
               std::vector<std::string> args);
    int Run();

private:
    int Start(const CommandLine& options, const std::filesystem::path& assets);
    static int RunHeadless(Engine& engine, const CommandLine& options,
                           std::optional<ScriptPlayer>& script, std::vector<std::string>& errors);
    int Finish(Engine& engine, const CommandLine& options, const std::vector<std::string>& errors,
               int code);
    std::filesystem::path executable;
    std::string version;
    std::vector<std::string> args;
};

}  // namespace host
