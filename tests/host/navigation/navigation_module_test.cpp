#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <filesystem>
#include <fstream>

#include "host/navigation/nav_crowd.h"
#include "host/navigation/nav_mesh.h"
#include "host/navigation_scene/nav_agent.h"
#include "host/navigation_scene/navigation_module.h"
#include "host/scene/scene.h"
#include "host/scene/scene_loader.h"
#include "support/read_text.h"
#include "support/test_engine.h"

namespace {

int Count(const std::string& text, const std::string& part) {
    int count = 0;
    for (std::size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + 1)) {
        ++count;
    }
    return count;
}

// The scene sets the crowd's limit; walkers beyond it are refused with one warning that names
// the setting, not dropped without a word.
TEST(NavigationModuleTest, AFullCrowdWarnsOnceNamingItsSetting) {
    auto engine = testing_support::MakeEngine("navigation-module");
    const char* scene = R"({"nodes": [
        {"name": "Floor", "components": [{"class": "WalkableSurface"}]},
        {"name": "Limits", "components": [{"class": "CrowdSettings", "fields": {"maxAgents": 2}}]},
        {"name": "A", "position": [-2, 0, 0], "components": [{"class": "NavAgent"}]},
        {"name": "B", "position": [0, 0, 0], "components": [{"class": "NavAgent"}]},
        {"name": "C", "position": [2, 0, 0], "components": [{"class": "NavAgent"}]},
        {"name": "D", "position": [2, 0, 2], "components": [{"class": "NavAgent"}]}
    ]})";
    testing::internal::CaptureStderr();
    host::SceneLoader::LoadJson(engine->GetScene(), engine->Templates(), host::Json::parse(scene),
                                "crowd.json");
    const std::string warnings = testing::internal::GetCapturedStderr();

    EXPECT_EQ(engine->Navigation().Crowd().AgentCount(), 2);
    EXPECT_EQ(Count(warnings, "crowd is full"), 1) << warnings;
    EXPECT_EQ(Count(warnings, "maxAgents of CrowdSettings on 'Limits'"), 1) << warnings;
    EXPECT_EQ(Count(warnings, "'C'"), 1) << warnings;
    EXPECT_LT(engine->GetScene().FindByPath("D")->GetComponent<host::NavAgent>()->agentId, 0);
}

// Rebuilding from the inputs the mesh was built from reuses it; any change to what is carved
// or walked on builds anew.
TEST(NavigationModuleTest, AnUnchangedMeshIsReusedAndAChangedOneRebuilt) {
    auto engine = testing_support::MakeEngine("navigation-reuse");
    host::SceneLoader::LoadJson(engine->GetScene(), engine->Templates(),
                                host::Json::parse(R"({"nodes": [
        {"name": "Floor", "components": [{"class": "WalkableSurface"}]},
        {"name": "Crate", "position": [2, 0, 2], "components": [{"class": "BoxCollider"}]}
    ]})"),
                                "reuse.json");
    host::NavigationModule& navigation = engine->Navigation();
    ASSERT_TRUE(navigation.Rebuild());
    const int built = navigation.BuildCount();
    ASSERT_TRUE(navigation.Rebuild());
    EXPECT_EQ(navigation.BuildCount(), built);
    EXPECT_FALSE(navigation.Mesh().IsOnMesh({2, 0, 2}));

    engine->GetScene().FindByPath("Crate")->SetPosition({-2, 0, -2});
    ASSERT_TRUE(navigation.Rebuild());
    EXPECT_EQ(navigation.BuildCount(), built + 1);
    EXPECT_TRUE(navigation.Mesh().IsOnMesh({2, 0, 2}));
    EXPECT_FALSE(navigation.Mesh().IsOnMesh({-2, 0, -2}));
}

}  // namespace

namespace {

constexpr const char* kCachedLevel = R"({"nodes": [
    {"name": "Floor", "scale": [2, 1, 2], "components": [{"class": "WalkableSurface"}]},
    {"name": "Crate", "position": [2, 0, 2], "components": [{"class": "BoxCollider"}]}
]})";

// A start on a data folder: the level loaded, its mesh asked for once.
std::unique_ptr<host::Engine> StartOn(const std::filesystem::path& dataDir) {
    host::EngineOptions options;
    options.dataDir = dataDir;
    options.assetsDir = LAPIDARY_ASSETS_DIR;
    options.writeAnalyticsFile = false;
    auto engine = std::make_unique<host::Engine>(options);
    host::SceneLoader::LoadJson(engine->GetScene(), engine->Templates(),
                                host::Json::parse(kCachedLevel), "cached.json");
    EXPECT_TRUE(engine->Navigation().Rebuild());
    return engine;
}

std::vector<glm::vec3> PathAround(host::Engine& engine) {
    std::vector<glm::vec3> corners;
    engine.Navigation().FindPath({0, 0, 0}, {4, 0, 4}, &corners);
    return corners;
}

}  // namespace

// The next start on the same data folder takes the mesh from the cache instead of building it,
// and walks it the same way; a cache file that is damaged in any way is never used.
TEST(NavigationModuleTest, TheNextStartLoadsTheCachedMeshUnlessTheFileIsDamaged) {
    const std::filesystem::path dir = testing_support::FreshDataDir("navigation-cache");
    std::vector<glm::vec3> built;
    {
        auto first = StartOn(dir);
        EXPECT_EQ(first->Navigation().BuildCount(), 1);
        built = PathAround(*first);
        ASSERT_GT(built.size(), 2u) << "the crate should stand in the way";
    }
    std::filesystem::path file;
    for (const auto& entry : std::filesystem::directory_iterator(dir / "cache")) {
        file = entry.path();
    }
    ASSERT_FALSE(file.empty());
    {
        auto second = StartOn(dir);
        EXPECT_EQ(second->Navigation().BuildCount(), 0);
        EXPECT_EQ(PathAround(*second), built);
    }

    const std::string original = testing_support::ReadText(file);
    struct Damage {
        const char* what;
        std::string bytes;
    };
    std::string flipped = original;
    flipped[flipped.size() / 2] = static_cast<char>(flipped[flipped.size() / 2] ^ 0x40);
    std::string renamed = original;
    renamed[0] = 'X';
    // Files forged to pass the checksum: a tile whose counts or indices were changed, and the
    // checksum worked out again over the changed bytes.
    const auto forge = [&](std::size_t at, const auto& change) {
        constexpr std::size_t kTileStart = 64;  // after the cache file's own header
        constexpr std::size_t kChecksumAt = 24;
        std::string bytes = original;
        change(bytes.data() + kTileStart + at);
        std::uint64_t hash = 14695981039346656037ull;
        for (std::size_t i = kTileStart; i < bytes.size(); ++i) {
            hash = (hash ^ static_cast<unsigned char>(bytes[i])) * 1099511628211ull;
        }
        std::memcpy(bytes.data() + kChecksumAt, &hash, sizeof(hash));
        return bytes;
    };
    // In Detour's tile: the polygon count is the header's 7th int, the vertex count the 8th;
    // the polygons follow the 100-byte header and the vertices, each corner index 4 bytes in.
    std::int32_t vertices = 0;
    std::memcpy(&vertices, original.data() + 64 + 28, sizeof(vertices));
    const std::string lyingCount = forge(24, [](char* field) {
        std::int32_t polygons = 0;
        std::memcpy(&polygons, field, sizeof(polygons));
        polygons += 1000;
        std::memcpy(field, &polygons, sizeof(polygons));
    });
    const std::string cornerOutside =
        forge(100 + 12 * static_cast<std::size_t>(vertices) + 4, [](char* corner) {
            const std::uint16_t past = 0xFFFF;
            std::memcpy(corner, &past, sizeof(past));
        });
    const Damage damages[] = {
        {"a count that lies, checksum mended", lyingCount},
        {"a corner past the vertices, checksum mended", cornerOutside},
        {"torn in half", original.substr(0, original.size() / 2)},
        {"one byte changed", flipped},
        {"not our format", renamed},
        {"something appended", original + "junk"},
        {"empty", ""},
    };
    for (const Damage& damage : damages) {
        {
            std::ofstream out(file, std::ios::binary | std::ios::trunc);
            out << damage.bytes;
        }
        auto engine = StartOn(dir);
        EXPECT_EQ(engine->Navigation().BuildCount(), 1) << damage.what;
        EXPECT_EQ(PathAround(*engine), built) << damage.what;
    }
    // The last start replaced the damaged file with a sound one.
    auto last = StartOn(dir);
    EXPECT_EQ(last->Navigation().BuildCount(), 0);
}
