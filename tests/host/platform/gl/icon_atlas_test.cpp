#include "host/platform/gl/icon_atlas.h"

#include <gtest/gtest.h>

#include <filesystem>

#include "host/app/asset_dir.h"
#include "host/platform/gl/gl_test_support.h"
#include "host/render/meshes/mesh_library.h"

namespace host::render_test {
namespace {

namespace fs = std::filesystem;

constexpr const char* kBakeAgain =
    "the icon atlas shipped in assets/icons is not what the game draws: run "
    "`SDL_VIDEODRIVER=offscreen build/release/lapidary --bake-icons` and commit what it writes";

class IconAtlasBakeTest : public GlTest {
protected:
    void SetUp() override {
        GlTest::SetUp();
        if (renderer) {
            renderer->SetLook(RenderLook{});  // the look the game bakes and starts with
        }
        folder = fs::temp_directory_path() / ("lapidary-icon-bake-" + std::to_string(::getpid()));
        fs::remove_all(folder);
    }
    void TearDown() override {
        fs::remove_all(folder);
        GlTest::TearDown();
    }
    fs::path folder;
};

// Pixels whose colour or coverage differs by more than another driver's rounding.
int PixelsApart(const std::vector<std::uint8_t>& a, const std::vector<std::uint8_t>& b) {
    int apart = 0;
    for (std::size_t i = 0; i + 3 < a.size() && i + 3 < b.size(); i += 4) {
        for (std::size_t c = 0; c < 4; ++c) {
            if (std::abs(int(a[i + c]) - int(b[i + c])) > 8) {
                ++apart;
                break;
            }
        }
    }
    return apart;
}

// A player's first frame takes the shipped atlas instead of drawing its icons. It must be what
// this build draws: a stale one is either never found (and every start draws) or, were only the
// art changed in a way its name cannot see, found and shown though it is out of date.
TEST_F(IconAtlasBakeTest, TheShippedAtlasIsWhatTheGameDrawsAndIsFoundForTheLibrary) {
    const std::vector<const MeshData*> meshes = MeshLibrary::All();
    const fs::path shipped = AssetDir::Icons(LAPIDARY_ASSETS_DIR);
    const std::vector<std::uint8_t> taken = Renderer::ReadBakedIcons(meshes, shipped).pixels;
    ASSERT_FALSE(taken.empty()) << kBakeAgain;

    renderer->PlaceIcons(meshes);
    const auto baked = renderer->BakeIcons(folder);
    ASSERT_TRUE(baked);
    EXPECT_TRUE(fs::exists(shipped / baked->filename())) << kBakeAgain;
    const std::vector<std::uint8_t> drawn = Renderer::ReadBakedIcons(meshes, folder).pixels;
    ASSERT_EQ(drawn.size(), taken.size()) << kBakeAgain;
    EXPECT_LE(PixelsApart(drawn, taken), 64) << kBakeAgain;
}

TEST_F(IconAtlasBakeTest, ABakeOfOtherMeshesIsNeitherFoundNorTakenAndTheIconsAreDrawnInstead) {
    const MeshData red = Cube({1, 0, 0, 1});
    const MeshData green = Cube({0, 1, 0, 1}, 0.5f);
    renderer->PlaceIcons({&red, &green});
    ASSERT_TRUE(renderer->BakeIcons(folder));
    const BakedIcons baked = Renderer::ReadBakedIcons({&red, &green}, folder);
    ASSERT_FALSE(baked.pixels.empty());
    // Other cells, another shape, or the file cut short.
    EXPECT_TRUE(Renderer::ReadBakedIcons({&green, &red}, folder).pixels.empty());
    MeshData reshaped = red;
    reshaped.indices.resize(reshaped.indices.size() - 3);
    EXPECT_TRUE(Renderer::ReadBakedIcons({&reshaped, &green}, folder).pixels.empty());
    const fs::path file = fs::directory_iterator(folder)->path();
    fs::resize_file(file, fs::file_size(file) - 1);
    EXPECT_TRUE(Renderer::ReadBakedIcons({&red, &green}, folder).pixels.empty());

    // A renderer given cells in another order than the bake's draws them itself.
    Renderer fresh;
    ASSERT_TRUE(fresh.Init(nullptr));
    EXPECT_FALSE(fresh.PlaceIcons({&green, &red}, baked));
    Renderer same;
    ASSERT_TRUE(same.Init(nullptr));
    EXPECT_TRUE(same.PlaceIcons({&red, &green}, baked));
}

}  // namespace
}  // namespace host::render_test
