#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <iterator>
#include <memory>
#include <optional>
#include <string>
#include <system_error>
#include <vector>

#include "host/platform/window_runner.h"

// SDL, GL and the fifty libraries SDL links cost the loader more at every start than a whole
// headless start costs the game, so `lapidary` is built without them and hands any run that
// opens a window to `lapidary-window` beside it: the same program with the window linked in,
// started with the same arguments in the same process. What this program did before (the
// command line, the data folder's lock, which closes on exec) the window program does again.
namespace host {

class SdlWindow {};
class Renderer {};

namespace {

constexpr const char* kWindowProgram = "lapidary-window";

// The arguments as this process was started with them, its own name first.
std::vector<std::string> OwnArguments() {
    std::ifstream in("/proc/self/cmdline", std::ios::binary);
    const std::string all{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    std::vector<std::string> args;
    for (std::size_t at = 0; at < all.size();) {
        const std::size_t end = all.find('\0', at);
        args.push_back(all.substr(at, end - at));
        at = end == std::string::npos ? all.size() : end + 1;
    }
    return args;
}

// Never reached either: drawing needs the window, which Open hands the run to.
bool DrawsNothing(std::string* error) {
    *error = "this program draws nothing";
    return false;
}

}  // namespace

std::unique_ptr<WindowRunner> WindowRunner::Open(const WindowOptions&, const std::filesystem::path&,
                                                 std::string* error) {
    std::error_code failed;
    const std::filesystem::path self = std::filesystem::read_symlink("/proc/self/exe", failed);
    const std::filesystem::path program = self.parent_path() / kWindowProgram;
    std::vector<std::string> args = OwnArguments();
    if (failed || args.empty()) {
        *error = "cannot find the window program beside this one";
        return nullptr;
    }
    args.front() = program.string();
    std::vector<char*> argv;
    for (std::string& arg : args) {
        argv.push_back(arg.data());
    }
    argv.push_back(nullptr);
    std::fflush(nullptr);  // what was said so far is not lost with this process's buffers
    ::execv(program.c_str(), argv.data());
    *error = "cannot start " + program.string() + ": " + std::strerror(errno);
    return nullptr;
}

WindowRunner::~WindowRunner() = default;

// Never reached: Open hands the run over or fails.
int WindowRunner::Run(Engine&, const WindowOptions&, FrameLoop&) {
    return 1;
}

bool WindowRunner::WriteIcons(const std::filesystem::path&, std::string* error) {
    return DrawsNothing(error);
}

bool WindowRunner::BakeIcons(const std::filesystem::path&, std::string* error) {
    return DrawsNothing(error);
}

}  // namespace host
