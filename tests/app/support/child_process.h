#pragma once
#include <sys/types.h>

#include <chrono>
#include <filesystem>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "support/read_text.h"

namespace testing_support {

// The game (or a tool) run as its own process, the way a player or a script starts it: its own
// environment, working folder and stderr file. A child still running when this object goes is
// killed and reaped, so a failing test leaves nothing behind.
class ChildProcess {
public:
    struct Setup {
        std::vector<std::string> args;  // args[0] is the program's path
        // A value sets the variable; nullopt removes it from the environment.
        std::map<std::string, std::optional<std::string>> environment;
        std::filesystem::path workingDir;  // empty: the test's own
        std::filesystem::path output;      // stdout and stderr go here (empty: /dev/null)
    };

    explicit ChildProcess(const Setup& setup);
    ~ChildProcess();
    ChildProcess(const ChildProcess&) = delete;
    ChildProcess& operator=(const ChildProcess&) = delete;

    bool Started() const { return pid > 0; }
    // The exit code once the child has exited within `limit`; nullopt while it still runs.
    // A child ended by a signal reports 128 + the signal, as a shell does.
    std::optional<int> Wait(std::chrono::milliseconds limit);
    void Signal(int number);

private:
    pid_t pid = -1;
    std::optional<int> code;
};

struct Finished {
    std::optional<int> code;  // nullopt: still running at the limit (it was killed)
    std::string output;
};

// Starts, waits up to `limit`, kills it if it is still going, and returns what it printed.
Finished RunToEnd(ChildProcess::Setup setup, std::chrono::milliseconds limit);

std::vector<std::string> Lines(const std::string& text);

#ifdef LAPIDARY_BINARY
// The game built beside the tests, started with these arguments.
ChildProcess::Setup Game(const std::vector<std::string>& args);
#endif

// Whether `file` appears within `limit`: how a test sees that a running game got that far.
bool WaitForFile(const std::filesystem::path& file, std::chrono::milliseconds limit);

}  // namespace testing_support
