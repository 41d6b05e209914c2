#pragma once
#include <filesystem>
#include <glm/glm.hpp>
#include <map>
#include <optional>
#include <string>

namespace host {

// Building a station's meshes only to learn their size was a sixth of a headless start. The
// box each library mesh spans is kept in the data folder's cache under the program's build id
// (the meshes are code, not data): a start of the same program reads the sizes, and a rebuilt
// one, or one with no build id, builds the meshes again. A file that is torn, edited or of
// another build is ignored and written anew.
class MeshBoundsCache {
public:
    struct Bounds {
        glm::vec3 min{0.0f};
        glm::vec3 max{0.0f};
    };

    // Nothing is read or kept with an empty folder.
    explicit MeshBoundsCache(std::filesystem::path folder = {});

    // The box of the library's mesh `key`, nullopt for no such mesh; one the file does not
    // hold is measured (its mesh built).
    std::optional<Bounds> Of(const std::string& key);
    // Writes the file when a mesh was measured since it was read or last written.
    void Save();
    // Empty when nothing is kept (no folder, or no build id).
    std::filesystem::path File() const;

private:
    void LoadOnce();
    static std::optional<Bounds> Measure(const std::string& key);

    std::filesystem::path folder;
    std::map<std::string, std::optional<Bounds>> known;
    bool loaded = false;
    bool changed = false;
};

}  // namespace host
