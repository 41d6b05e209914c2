/*
 * The libFuzzer entry point that loads each input as a scene and as a template.
 */
#include <unistd.h>

#include "fuzz/scene_loader_target.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    // Built once per process; the process id keeps fuzzers running side by side out of each
    // other's data.
    static const std::filesystem::path dataDir =
        std::filesystem::temp_directory_path() / ("lapidary-fuzz-" + std::to_string(::getpid()));
    fuzz::SceneLoader(data, size, LAPIDARY_ASSETS_DIR, dataDir);
    return 0;
}
