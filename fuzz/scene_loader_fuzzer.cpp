#include "fuzz/scene_loader_target.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    fuzz::SceneLoader(data, size, LAPIDARY_ASSETS_DIR);
    return 0;
}
