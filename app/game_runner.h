#pragma once
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "app/command_line.h"
#include "host/app/input_replay.h"
#include "host/store/data_dir_lock.h"

namespace host {

class Engine;
class FrameLoop;
class WindowRunner;

// The program around the engine: reads the command line, finds the assets, takes the data
// folder, opens the window, starts the scene, has the frame loop run headless or in a window
// (playing a script, recording the input, or replaying a record) and turns every load fault into
// one message and exit code 2.
class GameRunner {
public:
    // `executable` is where the program file is (the assets are found from it); `version` is
    // what --version prints.
    GameRunner(std::filesystem::path executable, std::string version,
               std::vector<std::string> args);
    ~GameRunner();
    GameRunner(const GameRunner&) = delete;
    GameRunner& operator=(const GameRunner&) = delete;
    // The game it ran is kept until the runner goes: a program that ends with _Exit after
    // Run never spends its last milliseconds taking the scene apart node by node.
    int Run();

private:
    int Start(const CommandLine& options, const std::filesystem::path& assets);
    // Frames of the fixed frame time until the loop or a limit ends the run.
    int RunHeadless(const CommandLine& options, FrameLoop& loop);
    int Finish(Engine& engine, const CommandLine& options, const std::vector<std::string>& errors,
               int code);
    std::filesystem::path executable;
    std::string version;
    std::vector<std::string> args;
    // Held as long as the game its store guards.
    std::optional<DataDirLock> dataLock;
    std::optional<InputReplay> replay;  // --replay: read whole before anything is touched
    std::unique_ptr<Engine> engine;
};

}  // namespace host
