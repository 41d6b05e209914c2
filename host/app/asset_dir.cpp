/*
 * Locates the folder that holds the game's assets by testing for one marker file,
 * scenes/workshop.json. Find builds a list of candidate folders, records each one it tests and
 * stops at the first match; when none matches, found stays empty and Problem turns the record into
 * the message.
 */
#include "host/app/asset_dir.h"

#include <unistd.h>

#include <cstdlib>

namespace host {
namespace {

bool HoldsAssets(const std::filesystem::path& dir) {
    // The error_code overload makes a folder that is missing or cannot be read count as false
    // instead of throwing.
    std::error_code error;
    return std::filesystem::is_regular_file(dir / "scenes" / "workshop.json", error);
}

}  // namespace

AssetDir AssetDir::Find(const std::filesystem::path& flag,
                        const std::filesystem::path& executable) {
    AssetDir result;
    std::filesystem::path asked = flag;
    if (asked.empty()) {
        // An empty variable counts as unset.
        if (const char* value = std::getenv(kEnvironment); value != nullptr && *value != '\0') {
            asked = value;
        }
    }
    // An override that is wrong is a mistake to report, not a reason to quietly play with
    // other assets than the ones asked for.
    std::vector<std::filesystem::path> candidates;
    if (!asked.empty()) {
        candidates.push_back(asked);
    } else {
        // For /opt/game/bin/lapidary the candidates are /opt/game/bin/assets and then
        // /opt/game/share/lapidary.
        const std::filesystem::path bin = executable.parent_path();
        candidates.push_back(bin / "assets");
        candidates.push_back((bin.parent_path() / "share" / "lapidary").lexically_normal());
    }
    for (const std::filesystem::path& candidate : candidates) {
        result.looked.push_back(candidate);
        if (HoldsAssets(candidate)) {
            result.found = candidate;
            break;
        }
    }
    return result;
}

std::filesystem::path AssetDir::Executable(const char* argv0) {
    std::error_code error;
    const std::filesystem::path self = std::filesystem::read_symlink("/proc/self/exe", error);
    if (!error && !self.empty()) {
        return self;
    }
    // Reached when the /proc link cannot be read; weakly_canonical accepts a path whose last parts
    // do not exist.
    return std::filesystem::weakly_canonical(std::filesystem::path(argv0), error);
}

std::filesystem::path AssetDir::Font(const std::filesystem::path& assets) {
    const std::filesystem::path bundled = assets / "fonts" / "DejaVuSans.ttf";
    std::error_code error;
    return std::filesystem::is_regular_file(bundled, error) ? bundled : std::filesystem::path();
}

std::string AssetDir::Problem() const {
    std::string text =
        "cannot find the game's assets (a folder with scenes/workshop.json); looked in ";
    for (std::size_t i = 0; i < looked.size(); ++i) {
        text += (i == 0 ? "" : " and ") + looked[i].string();
    }
    return text + "; pass --assets DIR or set " + kEnvironment;
}

}  // namespace host
