#include <memory>
#include <string>

#include "host/platform/window_runner.h"

// The node build has no window: every run is headless, and asking for a window says how to
// run instead. The window and renderer exist only as the names the runner holds.
namespace host {

class SdlWindow {};
class Renderer {};

std::unique_ptr<WindowRunner> WindowRunner::Open(const WindowOptions&, const std::filesystem::path&,
                                                 std::string* error) {
    if (error) {
        *error = "this build has no window";
    }
    return nullptr;
}

WindowRunner::~WindowRunner() = default;

int WindowRunner::Run(Engine&, const WindowOptions&, FrameLoop&) {
    return 1;
}

bool WindowRunner::BakeIcons(const std::filesystem::path&, std::string* error) {
    if (error) {
        *error = "this build has no window";
    }
    return false;
}

bool WindowRunner::WriteIcons(const std::filesystem::path&, std::string* error) {
    if (error) {
        *error = "this build has no window";
    }
    return false;
}

}  // namespace host
