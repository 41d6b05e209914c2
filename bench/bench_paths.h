#pragma once
#include <filesystem>

namespace bench_support {

// The benchmarks play the shipped workshop from the source tree's assets.
inline const std::filesystem::path kAssets = LAPIDARY_ASSETS_DIR;
inline const std::filesystem::path kScene = kAssets / "scenes" / "workshop.json";
// The scripted first loop: start pack to the first sale.
inline const std::filesystem::path kFirstLoopScript =
    kAssets.parent_path() / "tests" / "unlocking" / "data" / "first_loop.json";

}  // namespace bench_support
