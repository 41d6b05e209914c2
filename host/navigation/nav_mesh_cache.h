#pragma once
#include <cstdint>
#include <filesystem>
#include <optional>
#include <vector>

#include <glm/glm.hpp>

namespace host {

// A built walkable mesh kept on disk under the hash of what it was built from, so that a start
// with an unchanged level loads it instead of building it again. The file holds its own
// checksum: one that is torn, truncated, edited or from another build of the game is ignored
// (and replaced by the next save), never handed to the navigation library.
class NavMeshCache {
public:
    struct Entry {
        std::vector<unsigned char> tile;  // Detour tile data
        glm::vec3 boundsMin{0.0f};
        glm::vec3 boundsMax{0.0f};
    };

    explicit NavMeshCache(std::filesystem::path folder) : folder(std::move(folder)) {}

    std::optional<Entry> Load(std::uint64_t inputs) const;
    // Written beside and renamed over the old file, so no reader ever sees half of one.
    // False when the folder cannot be written (the game plays on; it only builds again).
    bool Save(std::uint64_t inputs, const Entry& entry) const;
    std::filesystem::path FileFor(std::uint64_t inputs) const;
    // Whether the file is named as FileFor names meshes, whatever their inputs.
    static bool IsMeshFile(const std::filesystem::path& file);

private:
    std::filesystem::path folder;
};

}  // namespace host
