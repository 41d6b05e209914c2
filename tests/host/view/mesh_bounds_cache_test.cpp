#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "host/core/build_id.h"
#include "host/render/meshes/mesh_data.h"
#include "host/render/meshes/mesh_library.h"
#include "host/view/mesh_bounds_cache.h"
#include "support/read_text.h"
#include "support/test_engine.h"

namespace {

namespace fs = std::filesystem;
using host::MeshBoundsCache;

void ExpectLibrarySizes(MeshBoundsCache& cache, const std::string& what) {
    for (const char* key : {"WorkTable", "CashDesk", "Gold", "Conveyor"}) {
        const host::MeshData* mesh = host::MeshLibrary::Find(key);
        ASSERT_NE(mesh, nullptr) << key;
        const auto bounds = cache.Of(key);
        ASSERT_TRUE(bounds.has_value()) << key << ", " << what;
        EXPECT_EQ(bounds->min, mesh->boundsMin) << key << ", " << what;
        EXPECT_EQ(bounds->max, mesh->boundsMax) << key << ", " << what;
    }
    EXPECT_FALSE(cache.Of("NoSuchMesh").has_value()) << what;
}

// The sizes are the library's meshes' own, kept in a file named by the program's build (older
// builds' files go); a file torn, edited or of another kind is measured again and written sound.
TEST(MeshBoundsCacheTest, GivesTheMeshesSizesWhateverTheFileHolds) {
    ASSERT_FALSE(host::BuildId::OfProgram().empty()) << "the tests are linked with a build id";
    const fs::path folder = testing_support::FreshDataDir("mesh-bounds") / "cache";
    fs::create_directories(folder);
    std::ofstream(folder / "mesh-bounds-0123.bin") << "an older build's";
    {
        MeshBoundsCache cache(folder);
        ExpectLibrarySizes(cache, "measured");
        cache.Save();
    }
    const fs::path file = MeshBoundsCache(folder).File();
    const std::string sound = testing_support::ReadText(file);
    ASSERT_FALSE(sound.empty());
    EXPECT_FALSE(fs::exists(folder / "mesh-bounds-0123.bin"));
    std::string flipped = sound;
    flipped[sound.size() / 2] = static_cast<char>(flipped[sound.size() / 2] ^ 1);
    for (const std::string& damaged :
         {std::string(), sound.substr(0, 12), sound.substr(0, sound.size() - 1), flipped,
          std::string("LAPBOXE0") + sound.substr(8)}) {
        std::ofstream(file, std::ios::binary | std::ios::trunc) << damaged;
        MeshBoundsCache cache(folder);
        ExpectLibrarySizes(cache, "damaged file of " + std::to_string(damaged.size()));
        cache.Save();
        EXPECT_EQ(testing_support::ReadText(file), sound);
    }
    // Read, not measured again: nothing new to write, so the file is the one written before.
    const auto fileNumber = [&file] {
        struct stat info {};
        return ::stat(file.c_str(), &info) == 0 ? info.st_ino : 0;
    };
    const ino_t written = fileNumber();
    MeshBoundsCache read(folder);
    ExpectLibrarySizes(read, "read back");
    read.Save();
    EXPECT_EQ(fileNumber(), written);
}

}  // namespace
