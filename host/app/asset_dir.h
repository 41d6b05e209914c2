#pragma once
#include <filesystem>
#include <string>
#include <vector>

namespace host {

// Where the game's assets (scenes/, templates/, fonts/) are. Nothing is baked in at build time:
// the folder is found from the executable, so the game runs from its build folder and from an
// installed prefix alike.
struct AssetDir {
    std::filesystem::path found;                // empty when none was found
    std::vector<std::filesystem::path> looked;  // in the order tried, for the message

    // In order: `flag` (--assets), else $LAPIDARY_ASSETS; either, when given, is the only
    // place looked. Otherwise beside the executable (<dir>/assets, the build folder) and the
    // installed layout (<dir>/../share/lapidary).
    static AssetDir Find(const std::filesystem::path& flag,
                         const std::filesystem::path& executable);
    // The running program's own file (not argv[0], which a shell's PATH search leaves bare).
    static std::filesystem::path Executable(const char* argv0);
    // The UI font shipped with the assets, else empty (the renderer takes the system's).
    static std::filesystem::path Font(const std::filesystem::path& assets);
    // Where the icon atlas drawn at build time is kept (`lapidary --bake-icons`).
    static std::filesystem::path Icons(const std::filesystem::path& assets) {
        return assets / "icons";
    }

    std::string Problem() const;  // "cannot find the game's assets; looked in ..."
    static constexpr const char* kEnvironment = "LAPIDARY_ASSETS";
};

}  // namespace host
