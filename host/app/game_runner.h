#pragma once
#include <filesystem>
#include <string>
#include <vector>

#include "host/app/command_line.h"

namespace host {

class Engine;

// The program around the engine: reads the command line, starts the scene, runs frames
// (headless or in a window) and turns every load fault into one message and exit code 2.
class GameRunner {
public:
    GameRunner(std::filesystem::path assetsDir, std::vector<std::string> args);
    int Run();

private:
    int RunHeadless(const CommandLine& options);
    int RunWindowed(const CommandLine& options);
    int Finish(Engine& engine, const CommandLine& options, const std::vector<std::string>& errors,
               int code);
    std::filesystem::path assetsDir;
    std::vector<std::string> args;
};

}  // namespace host
