#include <gtest/gtest.h>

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

// The sizes are the library's meshes' own, kept in a file named by the program's build; a
// file torn, edited or of another kind is measured again and written sound.
TEST(MeshBoundsCacheTest, GivesTheMeshesSizesWhateverTheFileHolds) {
    ASSERT_FALSE(host::BuildId::OfProgram().empty()) << "the tests are linked with a build id";
    const fs::path folder = testing_support::FreshDataDir("mesh-bounds") / "cache";
    fs::create_directories(folder);
    std::ofstream(folder / "mesh-bounds-0123.bin") << "an older build's";
    {
        MeshBoundsCache cache(folder);
        ExpectLibrarySizes(cache, "measured");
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
        EXPECT_EQ(testing_support::ReadText(file), sound);
    }
    MeshBoundsCache read(folder);
    ExpectLibrarySizes(read, "read back");
}

}  // namespace
