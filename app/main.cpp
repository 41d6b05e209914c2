#include <filesystem>
#include <string>
#include <vector>

#include "app/game_runner.h"

namespace {

// Next to the executable when installed; the source tree's assets when run from a build.
std::filesystem::path FindAssets(const char* argv0) {
    std::error_code error;
    const auto besideExe =
        std::filesystem::weakly_canonical(std::filesystem::path(argv0), error).parent_path() /
        "assets";
    if (!error && std::filesystem::exists(besideExe / "scenes")) {
        return besideExe;
    }
    return LAPIDARY_ASSETS_DIR;
}

}  // namespace

int main(int argc, char** argv) {
    std::vector<std::string> args(argv + 1, argv + argc);
    host::GameRunner runner(FindAssets(argv[0]), std::move(args));
    return runner.Run();
}
