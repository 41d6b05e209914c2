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

// Every icon of `meshes` on a grid of squares over the screen.
std::vector<std::uint8_t> IconSheet(Renderer& renderer, const std::vector<const MeshData*>& meshes,
                                    glm::ivec2 drawable) {
    renderer.ForgetGlState();  // the test's renderers share one context
    RenderFrame frame;
    constexpr float kSide = 33;
    constexpr int kAcross = 8;
    for (std::size_t i = 0; i < meshes.size(); ++i) {
        UiQuad quad;
        quad.min =
            glm::vec2(static_cast<float>(i % kAcross), static_cast<float>(i / kAcross)) * kSide;
        quad.max = quad.min + kSide;
        quad.icon = renderer.IconFor(meshes[i]);
        frame.ui.push_back({quad});
    }
    renderer.Draw(frame, drawable, 1.0f);
    return renderer.ReadPixels(drawable);
}

// A player's first frames take the shipped atlas instead of drawing their icons. It must be what
// this build draws: a stale one is either never found (and every start draws) or, were only the
// art changed in a way its name cannot see, found and shown though it is out of date.
TEST_F(IconAtlasBakeTest, TheShippedAtlasShowsWhatTheGameDrawsAndIsFoundForTheLibrary) {
    const std::vector<const MeshData*> meshes = MeshLibrary::All();
    BakedIcons shipped = Renderer::ReadBakedIcons(meshes, AssetDir::Icons(LAPIDARY_ASSETS_DIR));
    ASSERT_FALSE(shipped.cellEnds.empty()) << kBakeAgain;
    ASSERT_TRUE(renderer->PlaceIcons(meshes, std::move(shipped))) << kBakeAgain;
    const std::vector<std::uint8_t> taken = IconSheet(*renderer, meshes, Drawable());

    Renderer drawing;
    ASSERT_TRUE(drawing.Init(nullptr));
    EXPECT_FALSE(drawing.PlaceIcons(meshes));
    const std::vector<std::uint8_t> drawn = IconSheet(drawing, meshes, Drawable());
    EXPECT_LE(PixelsApart(drawn, taken, 8), 40) << kBakeAgain;
}

TEST_F(IconAtlasBakeTest, ABakeOfOtherMeshesIsNeitherFoundNorTakenAndTheIconsAreDrawnInstead) {
    const MeshData red = Cube({1, 0, 0, 1});
    const MeshData green = Cube({0, 1, 0, 1}, 0.5f);
    renderer->PlaceIcons({&red, &green});
    ASSERT_TRUE(renderer->BakeIcons(folder));
    const BakedIcons baked = Renderer::ReadBakedIcons({&red, &green}, folder);
    ASSERT_EQ(baked.cellEnds.size(), 2u);
    // Other cells, another shape, or the file cut short.
    EXPECT_TRUE(Renderer::ReadBakedIcons({&green, &red}, folder).cellEnds.empty());
    MeshData reshaped = red;
    reshaped.indices.resize(reshaped.indices.size() - 3);
    EXPECT_TRUE(Renderer::ReadBakedIcons({&reshaped, &green}, folder).cellEnds.empty());

    // A renderer given cells in another order than the bake's draws them itself, so both show
    // the pictures a renderer without a bake draws.
    Renderer other;
    ASSERT_TRUE(other.Init(nullptr));
    EXPECT_FALSE(other.PlaceIcons({&green, &red}, baked));
    Renderer same;
    ASSERT_TRUE(same.Init(nullptr));
    EXPECT_TRUE(same.PlaceIcons({&red, &green}, baked));
    Renderer drawing;
    ASSERT_TRUE(drawing.Init(nullptr));
    drawing.PlaceIcons({&red, &green});
    const std::vector<std::uint8_t> drawn = IconSheet(drawing, {&red, &green}, Drawable());
    EXPECT_LE(PixelsApart(IconSheet(same, {&red, &green}, Drawable()), drawn, 8), 4);
    EXPECT_LE(PixelsApart(IconSheet(other, {&red, &green}, Drawable()), drawn, 8), 4);
    EXPECT_GT(PixelsApart(IconSheet(drawing, {&green, &red}, Drawable()), drawn, 8), 100)
        << "the sheets must tell the icons apart";

    const fs::path file = fs::directory_iterator(folder)->path();
    fs::resize_file(file, fs::file_size(file) - 1);
    EXPECT_TRUE(Renderer::ReadBakedIcons({&red, &green}, folder).cellEnds.empty());
}

}  // namespace
}  // namespace host::render_test
