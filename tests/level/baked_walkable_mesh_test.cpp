#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "app/support/child_process.h"
#include "host/navigation/nav_mesh.h"
#include "host/navigation/nav_mesh_cache.h"
#include "host/navigation_scene/navigation_module.h"
#include "support/test_engine.h"
#include "support/workshop_fixture.h"

namespace level_test {
namespace {

namespace fs = std::filesystem;

constexpr const char* kBakeAgain =
    "the walkable mesh shipped in assets/navigation is not the one the workshop builds: run "
    "`build/release/lapidary --bake-walkable` and commit what it writes";

class BakedWalkableMeshTest : public testing_support::WorkshopTest {};

// A player's first start loads the shipped mesh instead of building it. It must be, byte for
// byte, what this level and this build make: a stale one is either never found (and every first
// start builds) or, were only the build changed, found and walked though it is out of date.
TEST_F(BakedWalkableMeshTest, AFirstStartLoadsTheShippedMeshWhichIsTheOneTheLevelBuilds) {
    Launch(1);
    host::NavigationModule& navigation = engine->Navigation();
    ASSERT_TRUE(navigation.IsBuilt());
    const int builds = navigation.BuildCount();
    EXPECT_EQ(builds, 0) << kBakeAgain;
    const auto shipped = navigation.Mesh().Saved();
    ASSERT_TRUE(shipped);

    navigation.SetUseBaked(false);
    navigation.SetUseCache(false);
    navigation.ForgetBuiltInputs();
    ASSERT_TRUE(navigation.Rebuild());
    ASSERT_EQ(navigation.BuildCount(), builds + 1);
    EXPECT_TRUE(navigation.Mesh().Saved()->tile == shipped->tile) << kBakeAgain;
}

#ifdef LAPIDARY_BINARY
using namespace std::chrono_literals;

testing_support::Finished RunGame(std::vector<std::string> args) {
    return testing_support::RunToEnd(testing_support::Game(args), 30000ms);
}

// The command writes the mesh a first start then loads, and takes away bakes of levels that
// have changed since, on a copy of the assets.
TEST(BakeWalkableCommandTest, WritesTheMeshAFirstStartLoadsAndRemovesStaleOnes) {
    const fs::path dir = testing_support::FreshDataDir("bake");
    const fs::path assets = dir / "assets";
    fs::copy(LAPIDARY_ASSETS_DIR, assets, fs::copy_options::recursive);
    const fs::path baked = host::NavigationModule::BakedFolder(assets);
    fs::remove_all(baked);
    fs::create_directories(baked);
    std::ofstream(baked / "walkable-00000000deadbeef.bin") << "a level long gone";
    std::ofstream(baked / "notes.txt") << "not a bake";

    const auto bake = RunGame({"--bake-walkable", "--assets", assets.string()});
    ASSERT_EQ(bake.code, 0) << bake.output;
    EXPECT_FALSE(fs::exists(baked / "walkable-00000000deadbeef.bin")) << bake.output;
    EXPECT_TRUE(fs::exists(baked / "notes.txt"));
    int bakes = 0;
    for (const auto& entry : fs::directory_iterator(baked)) {
        bakes += entry.path().extension() == ".bin" ? 1 : 0;
    }
    EXPECT_EQ(bakes, 1) << bake.output;

    const fs::path data = dir / "data";
    const auto start = RunGame(
        {"--headless", "--frames", "1", "--assets", assets.string(), "--data-dir", data.string()});
    ASSERT_EQ(start.code, 0) << start.output;
    std::error_code none;
    for (const auto& entry : fs::directory_iterator(data / "cache", none)) {
        EXPECT_FALSE(host::NavMeshCache::IsMeshFile(entry.path()))
            << "the first start built its own mesh";
    }
}
#endif

}  // namespace
}  // namespace level_test
