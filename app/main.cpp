#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "app/game_runner.h"
#include "app/version.h"
#include "host/app/asset_dir.h"

int main(int argc, char** argv) {
    std::vector<std::string> args(argv + 1, argv + argc);
    host::GameRunner runner(host::AssetDir::Executable(argc > 0 ? argv[0] : "lapidary"),
                            lapidary::VersionText(), std::move(args));
    const int code = runner.Run();
#ifdef __EMSCRIPTEN__
    return code;  // node's runtime writes out what the program printed on the way out
#else
    // Everything the game writes is written and flushed by now; what is left is memory, which
    // the system takes back at once, while the scene's destructors would take milliseconds.
    std::fflush(nullptr);
    std::_Exit(code);
#endif
}
