/*
 * Draws small hand-made scenes with a real renderer in an offscreen GL context and judges them in
 * two ways: by the pixels read back and by the counters the renderer keeps for its latest draw. A
 * test builds a RenderFrame, sends it through Draw, then either looks at single pixels or compares
 * the whole picture with a reference drawn by a plainer route. The frames hold pointers to the
 * meshes, so the meshes have to outlive the draws. Thresholds are loose where drivers may round or
 * place edges differently, and exact where the same path draws the same thing twice.
 */
#include "host/platform/gl/renderer.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <glm/gtc/matrix_transform.hpp>

#include "host/platform/gl/gl_test_support.h"
#include "host/platform/gl/static_batch.h"

#define STB_IMAGE_STATIC
#define STB_IMAGE_IMPLEMENTATION
#include <stb/stb_image.h>

namespace host::render_test {
namespace {

using Pixels = std::vector<std::uint8_t>;

const glm::vec4 kClear{0.1f, 0.2f, 0.3f, 1.0f};

// Row 0 is the top of the screen and each pixel takes four bytes, of which alpha is dropped. In a
// picture 270 wide, (5, 2) starts at byte (2 * 270 + 5) * 4 = 2180. Nothing checks the range, so x
// and y must lie inside size and the pixels must not be empty.
glm::ivec3 At(const Pixels& pixels, glm::ivec2 size, int x, int y) {
    const std::size_t i = (static_cast<std::size_t>(y) * static_cast<std::size_t>(size.x) +
                           static_cast<std::size_t>(x)) *
                          4;
    return {pixels[i], pixels[i + 1], pixels[i + 2]};
}

// Each channel has to be within the tolerance by itself; the differences are not added up.
bool Near(glm::ivec3 a, glm::ivec3 b, int tolerance = 3) {
    const glm::ivec3 d = glm::abs(a - b);
    return d.x <= tolerance && d.y <= tolerance && d.z <= tolerance;
}

// Gives the bytes a colour should read back as when nothing lights it. Halves are why callers
// compare through Near: 0.1 * 255 is 25.5, which a driver may store as 25 or 26.
glm::ivec3 Bytes(glm::vec4 color) {
    return glm::ivec3(glm::round(glm::vec3(color) * 255.0f));
}

// Keeps the mesh's address, not a copy, so a temporary must not be passed. The id and figure stay
// at their defaults; tests of merging and of figures set them afterwards.
MeshInstance Place(const MeshData& mesh, glm::vec3 at, bool shadow = false) {
    MeshInstance instance;
    instance.mesh = &mesh;
    instance.model = glm::translate(glm::mat4(1.0f), at);
    instance.shadow = shadow;
    return instance;
}

// Corners are in window pixels from the top left, y downwards.
UiItem Quad(glm::vec2 min, glm::vec2 max, glm::vec4 color) {
    UiQuad quad;
    quad.min = min;
    quad.max = max;
    quad.color = color;
    return {quad};
}

// The icon cell drawn over the 200x200 square the icon tests read.
UiItem IconQuad(int icon) {
    UiQuad quad;
    // In the fixture's 270x480 window this square is centred on (135, 240), and the tests that
    // read it back repeat these numbers.
    quad.min = {35, 140};
    quad.max = {235, 340};
    quad.icon = icon;
    return {quad};
}

class RendererTest : public GlTest {
protected:
    RenderFrame Frame() const {
        RenderFrame frame;
        frame.camera = Camera();
        frame.clearColor = kClear;
        return frame;
    }

    // Reading back leaves the counters alone, so Stats() still describes this draw when the call
    // returns. The pixel scale affects only the draw; the whole drawable is read either way.
    Pixels DrawAndRead(const RenderFrame& frame, float pixelScale = 1.0f) {
        renderer->Draw(frame, Drawable(), pixelScale);
        return renderer->ReadPixels(Drawable());
    }
};

// Takes one frame with every common kind of content through the screenshot file and back, so that
// drawing, row order and PNG writing are checked together.
TEST_F(RendererTest, FrameWithMeshesUiAndTextGoesToAPng) {
    const MeshData red = Cube({0.9f, 0.2f, 0.2f, 1});
    const MeshData gold = Cube({0.95f, 0.75f, 0.2f, 1});
    RenderFrame frame = Frame();
    frame.meshes = {Place(red, {-2, 0, 0}, true), Place(gold, {0, 0, 0}, true),
                    Place(red, {2, 0, 0}, true)};
    const glm::vec4 panel(0.2f, 0.8f, 0.4f, 1.0f);
    frame.ui.push_back(Quad({0, 0}, {40, 30}, panel));
    UiText text;
    text.text = "Lapidary 250";
    text.anchor = {135, 400};
    text.pixelSize = 32;
    text.color = {1, 1, 1, 1};
    text.outline = true;
    frame.ui.push_back({text});
    renderer->Draw(frame, Drawable(), 1.0f);

    const std::filesystem::path path =
        std::filesystem::path(::testing::TempDir()) / "renderer_test_frame.png";
    std::string error;
    ASSERT_TRUE(renderer->SaveScreenshot(path, Drawable(), &error)) << error;
    int w = 0;
    int h = 0;
    int channels = 0;
    // Asking for 4 channels gives RGBA whatever the file holds, which the four-byte step in At
    // relies on.
    stbi_uc* loaded = stbi_load(path.string().c_str(), &w, &h, &channels, 4);
    ASSERT_NE(loaded, nullptr);
    const Pixels png(loaded, loaded + static_cast<std::size_t>(w) * h * 4);
    stbi_image_free(loaded);
    ASSERT_EQ(glm::ivec2(w, h), Drawable());

    // The picture's first row is the top of the screen, where the panel sits.
    EXPECT_TRUE(Near(At(png, {w, h}, 5, 5), Bytes(panel)));
    // Catches a picture saved upside down: row 475 would then show row 4, which belongs to the
    // 30-pixel-high panel.
    EXPECT_TRUE(Near(At(png, {w, h}, 5, h - 5), Bytes(kClear)));
    int scene = 0;
    int textLight = 0;
    int textDark = 0;
    for (int y = 0; y < h; ++y) {
        for (int x = 0; x < w; ++x) {
            const glm::ivec3 p = At(png, {w, h}, x, y);
            // The text is anchored at y 400 with a size of 32, so this band holds it. Scene pixels
            // are counted outside the band and below the panel, to keep either from passing for a
            // cube.
            const bool inText = y > 380 && y < 420;
            scene += !inText && y > 40 && !Near(p, Bytes(kClear));
            textLight += inText && p.r > 230 && p.g > 230 && p.b > 230;
            // The clear colour is about (26, 51, 77), so its red alone would count as dark; the
            // bound on green keeps the background out.
            textDark += inText && p.r < 40 && p.g < 30;
        }
    }
    EXPECT_GT(scene, 2000);     // three lit cubes
    EXPECT_GT(textLight, 100);  // glyph fills
    EXPECT_GT(textDark, 100);   // and their outline
}

// The hidden instances have to disappear from the counters without changing a single pixel, hence
// the exact comparison at the end.
TEST_F(RendererTest, InstancesOutsideTheViewAreLeftOutAndThePictureStaysTheSame) {
    const MeshData seen = Cube({0.9f, 0.2f, 0.2f, 1});
    const MeshData hidden = Cube({0.2f, 0.9f, 0.2f, 1});
    RenderFrame frame = Frame();
    frame.meshes = {Place(seen, {0, 0, 0}, true)};
    const Pixels alone = DrawAndRead(frame);
    ASSERT_EQ(renderer->Stats().instances, 1);

    // Behind the camera, far aside, far above, beyond the far plane: none can show.
    const glm::vec3 camera = frame.camera.position;
    // The camera looks along its own +z, so minus 5 is behind it and plus 400 is far ahead. The
    // four places give the 4 culled instances expected below, and their mesh, left with nothing to
    // show, must not cost a draw call.
    for (const glm::vec3 at :
         {camera - frame.camera.rotation * glm::vec3(0, 0, 5), glm::vec3(80, 0, 0),
          glm::vec3(0, 80, 0), camera + frame.camera.rotation * glm::vec3(0, 0, 400)}) {
        frame.meshes.push_back(Place(hidden, at));
    }
    frame.meshes.push_back(Place(seen, {0, 0, 0}));  // the same place again: still drawn
    const Pixels crowded = DrawAndRead(frame);
    EXPECT_EQ(renderer->Stats().instances, 2);
    EXPECT_EQ(renderer->Stats().culledInstances, 4);
    EXPECT_EQ(renderer->Stats().meshDrawCalls, 1);
    EXPECT_TRUE(crowded == alone);
}

// Each mesh keeps a stretch of the instance buffer: a pile that grows past its stretch moves,
// and once meshes no longer shown leave most of the buffer idle every stretch is handed out
// again. Through all of it a frame must look as it does on a renderer that never saw the rest.
TEST_F(RendererTest, InstancesLandWhereTheirMeshLooksWhateverCameBefore) {
    // The small frame is the reference. It is drawn once on the fresh renderer, then again after
    // the two larger frames have moved the instance data about.
    const MeshData red = Cube({0.9f, 0.2f, 0.2f, 1}, 0.5f);
    const MeshData blue = Cube({0.2f, 0.2f, 0.9f, 1}, 0.5f);
    RenderFrame frame = Frame();
    for (int i = 0; i < 6; ++i) {
        frame.meshes.push_back(Place(i % 2 ? red : blue, {static_cast<float>(i) - 2.5f, 0, 0}));
    }
    const Pixels expected = DrawAndRead(frame);

    RenderFrame grown = Frame();
    // Raises each colour from 3 instances to 20, and starts with red where the first frame starts
    // with blue, so that neither mesh can simply stay as it was.
    for (int i = 0; i < 40; ++i) {
        grown.meshes.push_back(Place(
            i % 2 ? blue : red, {static_cast<float>(i % 8) - 4.0f, static_cast<float>(i / 8), 2}));
    }
    DrawAndRead(grown);
    std::vector<MeshData> passing;
    for (int i = 0; i < 300; ++i) {
        passing.push_back(Cube({0.5f, 0.5f, 0.5f, 1}, 0.1f));
    }
    RenderFrame many = Frame();
    // A second loop, because Place keeps addresses: taken while the vector was still growing, they
    // would dangle as soon as it reallocated.
    for (const MeshData& mesh : passing) {
        many.meshes.push_back(Place(mesh, {0, 3, 0}));
    }
    DrawAndRead(many);
    // Done while the vector is alive. Once it is gone, its addresses may be given to other meshes.
    for (const MeshData& mesh : passing) {
        renderer->Forget(&mesh);
    }
    // Compared exactly, since the same meshes go down the same path. The first draw follows the
    // upheaval; the second follows a frame equal to itself.
    EXPECT_TRUE(DrawAndRead(frame) == expected);
    EXPECT_TRUE(DrawAndRead(frame) == expected);
}

// Thirty instances of three meshes must cost three calls, and instances with nothing valid to draw
// must cost none.
TEST_F(RendererTest, DrawsOncePerDistinctMesh) {
    const MeshData a = Cube({1, 0, 0, 1});
    const MeshData b = Cube({0, 1, 0, 1}, 0.5f);
    const MeshData c = Cube({0, 0, 1, 1}, 0.25f);
    MeshData broken = Cube({1, 1, 1, 1});
    broken.indices.back() = 9999;  // past the vertices: must never reach the driver
    const MeshData empty;
    RenderFrame frame = Frame();
    for (int i = 0; i < 30; ++i) {
        const glm::vec3 at(static_cast<float>(i % 10) - 5.0f, 0, static_cast<float>(i / 10));
        frame.meshes.push_back(Place(i % 3 == 0 ? a : (i % 3 == 1 ? b : c), at));
    }
    // These last three count neither as drawn nor as culled: the two counters below add up to the
    // 30 good instances alone.
    frame.meshes.push_back(Place(broken, {0, 2, 0}));
    frame.meshes.push_back(Place(empty, {0, 2, 0}));
    frame.meshes.push_back(MeshInstance{});  // no mesh at all

    renderer->Draw(frame, Drawable(), 1.0f);
    EXPECT_EQ(renderer->Stats().meshDrawCalls, 3);
    EXPECT_EQ(renderer->Stats().drawCalls, 3);
    // Some of the row lie outside the test camera's view.
    EXPECT_EQ(renderer->Stats().instances + renderer->Stats().culledInstances, 30);
    // A cube has 6 faces of 2 triangles, so each drawn instance adds 12.
    EXPECT_EQ(renderer->Stats().triangles, renderer->Stats().instances * 12);

    // Shadows, sparkles, debug lines and UI each add exactly one draw, however many they hold.
    for (MeshInstance& instance : frame.meshes) {
        instance.shadow = true;
    }
    frame.shadows.push_back({{0, 0, 0}, 1.0f});
    for (int kind = 0; kind < 4; ++kind) {
        frame.sparkles.push_back({{0, 1, 0}, {1, 1, 0.5f, 1}, 0.3f, 1.0f, kind});
    }
    frame.debugLines = {{0, 0, 0}, {1, 1, 1}, {1, 0, 0}, {0, 1, 0}};
    frame.ui = {Quad({0, 0}, {10, 10}, {1, 1, 1, 1}), Quad({20, 0}, {30, 10}, {1, 1, 1, 1})};
    renderer->Draw(frame, Drawable(), 1.0f);
    EXPECT_EQ(renderer->Stats().drawCalls, 3 + 4);
}

// Every instance given an id, as the frame builder gives each node's.
RenderFrame WithIds(RenderFrame frame) {
    // Starts at 1 because 0 is what the tests give an instance that is to be drawn by itself. The
    // frame is taken by value, so the caller's own stays as it was and can serve as the reference.
    std::uint64_t id = 1;
    for (MeshInstance& instance : frame.meshes) {
        instance.id = id++;
    }
    return frame;
}

// Runs the same scene with and without ids. Without them each instance is drawn from its mesh;
// with them, things that have stood still long enough are drawn merged. The two pictures may
// differ only in a few edge pixels.
TEST_F(RendererTest, StillThingsDrawMergedAsTheyDrawOneByOneAndAnOpeningShowsAtOnce) {
    const MeshData floor = [] {
        MeshData slab = Cube({0.8f, 0.7f, 0.5f, 1}, 6.0f);
        // Flattens the cube's height from 0..6 to 0..0.12 and lowers it to -0.12..0, so the slab's
        // top lies at y 0, where the other cubes stand.
        for (MeshVertex& vertex : slab.vertices) {
            vertex.position.y = vertex.position.y * 0.02f - 0.12f;
        }
        return slab;
    }();
    const MeshData red = Cube({1, 0, 0, 1});
    const MeshData green = Cube({0, 1, 0, 1}, 0.5f);
    // Inside one patch of floor, away from its edges.
    const glm::vec3 o(StaticBatch::kPatchSize * 0.5f, 0, StaticBatch::kPatchSize * 0.5f);
    RenderFrame frame = Frame();
    frame.camera.position = o + glm::vec3(0, 3, -8);
    frame.camera.rotation = glm::angleAxis(glm::radians(20.0f), glm::vec3(1, 0, 0));
    frame.meshes.push_back(Place(floor, o + glm::vec3(0, 0, 0)));
    frame.meshes.push_back(Place(red, o + glm::vec3(-1.5f, 0, 0)));
    // A turn, a tint and, further down, a mirroring are the things a merged copy could get wrong;
    // plain moved cubes would not show it.
    MeshInstance turned = Place(green, o + glm::vec3(1.5f, 0, 1));
    turned.model = glm::rotate(turned.model, 0.7f, glm::vec3(0, 1, 0));
    turned.tint = {0.5f, 1, 1, 1};
    frame.meshes.push_back(turned);
    MeshInstance mirrored = Place(red, o + glm::vec3(0, 0, 2));
    mirrored.model = glm::scale(mirrored.model, glm::vec3(-1, 1, 1));
    frame.meshes.push_back(mirrored);

    const Pixels oneByOne = DrawAndRead(frame);
    const int instancedDraws = renderer->Stats().meshDrawCalls;
    const RenderFrame still = WithIds(frame);
    Pixels merged;
    // One draw more than kSettleFrames: the first brings in the ids, the rest show the things
    // unchanged.
    for (int i = 0; i <= StaticBatch::kSettleFrames; ++i) {
        merged = DrawAndRead(still);
    }
    EXPECT_EQ(renderer->Stats().meshDrawCalls, 1) << "all in one patch of floor";
    EXPECT_LT(renderer->Stats().meshDrawCalls, instancedDraws);
    EXPECT_EQ(renderer->Stats().instances, 4);
    EXPECT_EQ(renderer->Stats().triangles, 4 * 12);
    EXPECT_LE(PixelsApart(oneByOne, merged), 20);
    // Both draws take the merged path, so here no pixel may differ.
    const Pixels changedNothing = DrawAndRead(still);
    EXPECT_EQ(changedNothing, merged);

    // An opening: one station goes, another comes, one is moved. The very next frame shows it.
    RenderFrame opened = still;
    // Takes out the red cube at -1.5, which had id 2. The list is then the floor, the turned green
    // cube (3) and the mirrored red one (4), so index 1 below means the turned cube.
    opened.meshes.erase(opened.meshes.begin() + 1);
    opened.meshes.push_back(Place(green, o + glm::vec3(-1.5f, 0, -1)));
    // WithIds gave out 1 to 4, so 99 belongs to a thing not seen before.
    opened.meshes.back().id = 99;
    // Translating after the existing matrix moves the cube along its own turned x axis, not the
    // world's.
    opened.meshes[1].model = glm::translate(opened.meshes[1].model, glm::vec3(0.5f, 0, 0));
    RenderFrame openedOneByOne = opened;
    for (MeshInstance& instance : openedOneByOne.meshes) {
        instance.id = 0;
    }
    const Pixels expected = DrawAndRead(openedOneByOne);
    EXPECT_LE(PixelsApart(DrawAndRead(opened), expected), 20);
    EXPECT_GT(PixelsApart(expected, merged), 200) << "the opening must change the picture";
    Pixels settled;
    for (int i = 0; i <= StaticBatch::kSettleFrames; ++i) {
        settled = DrawAndRead(opened);
    }
    EXPECT_EQ(renderer->Stats().meshDrawCalls, 1);
    EXPECT_EQ(renderer->Stats().instances, 4);
    EXPECT_LE(PixelsApart(settled, expected), 20);

    // A thing that keeps moving is never merged; one given twice under an id neither.
    RenderFrame moving = opened;
    // Repeats the turned green cube together with its id 3. Neither copy may be merged, but as
    // they share a mesh they still go out in one instanced call.
    moving.meshes.push_back(moving.meshes[1]);
    for (int i = 0; i <= StaticBatch::kSettleFrames; ++i) {
        // A millimetre-sized step is enough: the floor's matrix differs in every draw, so it never
        // counts as still.
        moving.meshes[0].model = glm::translate(moving.meshes[0].model, glm::vec3(0, 0, 0.001f));
        renderer->Draw(moving, Drawable(), 1.0f);
    }
    EXPECT_EQ(renderer->Stats().instances, 5);
    EXPECT_EQ(renderer->Stats().meshDrawCalls, 3) << "the moving floor, the twice-given green "
                                                     "pair, and the rest merged";
    EXPECT_TRUE(renderer->GlStateAgrees(nullptr));
}

// Parts with the same figure number belong to one body. Figures built from the same meshes share a
// call even though their poses and tints differ, and the reference is the same frame with the
// numbers cleared.
TEST_F(RendererTest, FiguresOfOnePartListDrawInOneCallAsTheirPartsDrawOneByOne) {
    const MeshData body = Cube({0.2f, 0.4f, 1, 1}, 0.8f);
    const MeshData head = Cube({1, 0.8f, 0.6f, 1}, 0.4f);
    const MeshData hat = Cube({1, 1, 1, 1}, 0.3f);
    RenderFrame frame = Frame();
    frame.camera.position = {0, 2, -6};
    frame.camera.rotation = glm::angleAxis(glm::radians(15.0f), glm::vec3(1, 0, 0));
    // Appends to frame by reference, in the order body, head, hat. The later lines that use index
    // 3 depend on this order and on figure 1 having all three parts.
    const auto figure = [&](glm::vec3 at, float turn, std::uint32_t number, bool withHat,
                            glm::vec4 hatTint) {
        const glm::mat4 base =
            glm::rotate(glm::translate(glm::mat4(1.0f), at), turn, glm::vec3(0, 1, 0));
        frame.meshes.push_back({&body, base, glm::vec4(1), false, 0, number});
        frame.meshes.push_back(
            {&head, glm::translate(base, {0.1f, 0.8f, 0}), glm::vec4(1), false, 0, number});
        if (withHat) {
            frame.meshes.push_back(
                {&hat, glm::translate(base, {0, 1.2f, 0}), hatTint, false, 0, number});
        }
    };
    figure({-1.5f, 0, 0}, 0.3f, 1, true, {1, 0, 0, 1});
    figure({0, 0, 1}, -0.5f, 2, true, {0, 1, 0, 1});
    figure({1.5f, 0, 0}, 1.0f, 3, false, glm::vec4(1));  // another list of parts
    figure({0, 0, -40}, 0.0f, 4, true, glm::vec4(1));    // behind the camera
    RenderFrame oneByOne = frame;
    for (MeshInstance& instance : oneByOne.meshes) {
        instance.figure = 0;
    }
    const Pixels expected = DrawAndRead(oneByOne);
    const Pixels together = DrawAndRead(frame);
    EXPECT_EQ(renderer->Stats().meshDrawCalls, 2) << "one call for each list of parts";
    // Figures 1 and 2 have three parts each and figure 3 has two, which makes 8. The 3 parts of
    // figure 4, behind the camera, are culled.
    EXPECT_EQ(renderer->Stats().instances, 8);
    EXPECT_EQ(renderer->Stats().culledInstances, 3);
    EXPECT_LE(PixelsApart(expected, together), 20);
    renderer->Draw(frame, Drawable(), 1.0f);
    const char* differs = "";
    EXPECT_TRUE(renderer->GlStateAgrees(&differs)) << differs;

    // A mirrored part sends its figure back to the instanced path; the picture stays.
    frame.meshes[3].model = glm::scale(frame.meshes[3].model, glm::vec3(-1, 1, 1));
    // The reference needs the same mirrored body, or the two frames would no longer describe the
    // same scene.
    oneByOne.meshes[3].model = frame.meshes[3].model;
    const Pixels mirrored = DrawAndRead(frame);
    EXPECT_EQ(renderer->Stats().meshDrawCalls, 2 + 3);
    EXPECT_LE(PixelsApart(DrawAndRead(oneByOne), mirrored), 20);
}

// Counts blobs, not casters: things standing on one spot share a shadow, and an instance as wide
// as a floor gets none.
TEST_F(RendererTest, StacksShareOneShadowAndFloorsCastNone) {
    const MeshData item = Cube({1, 1, 1, 1}, 0.3f);
    const MeshData floor = Cube({1, 1, 1, 1}, 10.0f);
    RenderFrame frame = Frame();
    for (int i = 0; i < 5; ++i) {
        frame.meshes.push_back(Place(item, {1, 0.3f * static_cast<float>(i), 1}, true));
    }
    frame.meshes.push_back(Place(item, {-1, 0, 1}, true));
    frame.meshes.push_back(Place(item, {0, 0, 3}, false));
    frame.meshes.push_back(Place(floor, {0, -10, 0}, true));
    frame.shadows.push_back({{0, 0, -2}, 0.6f});
    frame.shadows.push_back({{0, 0, -2}, 0.0f});  // no size, no blob
    frame.shadows.push_back({{-1, 0, 1}, 0.4f});  // on a caster: the two are one shadow
    renderer->Draw(frame, Drawable(), 1.0f);
    // One for the stack of five, one for the item at (-1, 0, 1) together with the blob given
    // there, and one for the 0.6 blob at (0, 0, -2). The item that does not cast, the floor and
    // the blob without size add nothing.
    EXPECT_EQ(renderer->Stats().shadowBlobs, 3);
}

// The game's world is left-handed, GL's is not: a slip in the conversion mirrors the scene.
TEST_F(RendererTest, WorldRightAndUpShowRightAndUp) {
    const MeshData right = Cube({0, 1, 0, 1});
    const MeshData up = Cube({0, 0, 1, 1});
    RenderFrame frame = Frame();
    frame.meshes = {Place(right, {3, 0, 0}), Place(up, {0, 3, 0})};
    const Pixels pixels = DrawAndRead(frame);
    const glm::ivec2 size = Drawable();
    glm::dvec2 greenSum(0);
    glm::dvec2 blueSum(0);
    int green = 0;
    int blue = 0;
    for (int y = 0; y < size.y; ++y) {
        for (int x = 0; x < size.x; ++x) {
            const glm::ivec3 p = At(pixels, size, x, y);
            // Loose enough for lit and shaded faces, yet the clear colour, about (26, 51, 77),
            // passes neither test.
            if (p.g > 100 && p.r < 60 && p.b < 90) {
                greenSum += glm::dvec2(x, y);
                ++green;
            } else if (p.b > 100 && p.r < 60 && p.g < 90) {
                blueSum += glm::dvec2(x, y);
                ++blue;
            }
        }
    }
    // Also guards the divisions below against a count of zero.
    ASSERT_GT(green, 50);
    ASSERT_GT(blue, 50);
    // Compares average positions with the 270x480 picture: green must lie right of x 162, and blue
    // above y 192, rows being counted from the top. A mirrored scene would put green in the left
    // half.
    EXPECT_GT(greenSum.x / green, size.x * 0.6);
    EXPECT_LT(blueSum.y / blue, size.y * 0.4);
}

// Back faces are culled: whatever order a mesh's corners come in and however its instance is
// scaled, the camera sees the face turned to it (red), never the one behind (green).
TEST_F(RendererTest, TheFaceTurnedToTheCameraShowsWhateverTheWindingOrMirroring) {
    MeshData ordered = Cube({0.9f, 0.1f, 0.1f, 1}, 2.0f);
    for (MeshVertex& vertex : ordered.vertices) {
        // The camera stands at negative z, so the face with normal +z is the one turned away from
        // it.
        if (vertex.normal.z > 0.5f) {
            vertex.color = {0.1f, 0.9f, 0.1f, 1};
        }
    }
    MeshData reversed = ordered;
    for (std::size_t i = 0; i + 2 < reversed.indices.size(); i += 3) {
        // Swapping two corners of a triangle reverses its winding and leaves its shape and normals
        // alone.
        std::swap(reversed.indices[i + 1], reversed.indices[i + 2]);
    }
    const struct {
        const char* name;
        const MeshData* mesh;
        // One negative factor turns the winding round, two turn it back. The four cases therefore
        // pair both corner orders with both signs of the matrix.
        glm::vec3 scale;
    } cases[] = {{"as built", &ordered, {1, 1, 1}},
                 {"corners reversed", &reversed, {1, 1, 1}},
                 {"mirrored", &ordered, {-1, 1, 1}},
                 {"mirrored twice", &reversed, {-1, -1, 1}}};
    for (const auto& test : cases) {
        RenderFrame frame = Frame();
        // The size 2 cube has its middle at y 1. The model brings that to the origin, scales
        // there, then lifts it to y 0.5, the camera's height, so the middle pixel always falls on
        // the cube.
        MeshInstance instance = Place(*test.mesh, {0, 0, 0});
        // Centred on the camera's line of sight whichever way it is scaled.
        instance.model = glm::translate(
            glm::scale(glm::translate(glm::mat4(1.0f), {0, 0.5f, 0}), test.scale), {0, -1, 0});
        frame.meshes = {instance};
        const Pixels pixels = DrawAndRead(frame);
        const glm::ivec3 centre = At(pixels, Drawable(), Drawable().x / 2, Drawable().y / 2);
        EXPECT_GT(centre.r, centre.g + 40) << test.name;
        // The same instance once more as an overlay, which must choose its front faces correctly
        // too.
        frame.meshes.clear();
        frame.overlayMeshes = {instance};
        const glm::ivec3 over =
            At(DrawAndRead(frame), Drawable(), Drawable().x / 2, Drawable().y / 2);
        EXPECT_GT(over.r, over.g + 40) << test.name << ", as an overlay";
    }
    // Icons are drawn by their own camera.
    const int icon = renderer->IconFor(&reversed);
    RenderFrame frame = Frame();
    frame.ui.push_back(IconQuad(icon));
    const Pixels pixels = DrawAndRead(frame);
    int red = 0;
    int green = 0;
    for (int y = 140; y < 340; ++y) {
        for (int x = 35; x < 235; ++x) {
            const glm::ivec3 p = At(pixels, Drawable(), x, y);
            red += p.r > p.g + 40;
            green += p.g > p.r + 40;
        }
    }
    EXPECT_GT(red, 1000);
    EXPECT_EQ(green, 0) << "the icon camera looks at the front, from above and aside";
}

// Overlay meshes come last: over the UI and over a nearer opaque mesh alike.
TEST_F(RendererTest, OverlayMeshesShowOverTheUiAndNearerMeshes) {
    const MeshData nearer = Cube({0.9f, 0.2f, 0.2f, 1}, 2.0f);
    const MeshData overlay = Cube({0.1f, 0.9f, 0.1f, 1});
    RenderFrame frame = Frame();
    frame.meshes = {Place(nearer, {0, 0, -3})};
    frame.overlayMeshes = {Place(overlay, {0, 0, 0})};
    const glm::ivec2 size = Drawable();
    // An opaque white quad over the whole window. With the larger red cube also in front, the
    // middle pixel can be green only if the overlay is drawn after both.
    frame.ui.push_back(Quad({0, 0}, glm::vec2(size), {1, 1, 1, 1}));
    const Pixels pixels = DrawAndRead(frame);
    const glm::ivec3 centre = At(pixels, size, size.x / 2, size.y / 2);
    EXPECT_GT(centre.g, 100) << centre.r << " " << centre.g << " " << centre.b;
    EXPECT_LT(centre.r, 80);
    EXPECT_LT(centre.b, 80);
}

// The UI quad's shapes and fills, read back pixel by pixel on a 200 px white quad.
TEST_F(RendererTest, QuadShapesAndFillsCoverTheRightPixels) {
    struct Case {
        const char* name;
        UiFill fill;
        float amount;
        float corner;
        float ring;
        glm::vec2 point;  // from the quad's centre, pixels
        bool covered;
    };
    // Points are offsets from the centre of a quad reaching 100 each way, y downwards. With radius
    // 50, (97, 97) lies about 66 from the corner circle's centre at (50, 50), so it is cut off.
    // Radial fills run clockwise from the top: a quarter covers only the top right, three quarters
    // leave out the top left. A ring 20 thick spans 80 to 100 from the centre; (64, -64) is about
    // 90 out.
    const Case cases[] = {
        {"plain centre", UiFill::None, 1, 0, 0, {0, 0}, true},
        {"plain corner", UiFill::None, 1, 0, 0, {97, 97}, true},
        {"rounded corner", UiFill::None, 1, 50, 0, {97, 97}, false},
        {"rounded edge", UiFill::None, 1, 50, 0, {97, 0}, true},
        {"bar filled part", UiFill::Horizontal, 0.5f, 0, 0, {-50, 0}, true},
        {"bar empty part", UiFill::Horizontal, 0.5f, 0, 0, {50, 0}, false},
        {"empty bar", UiFill::Horizontal, 0.0f, 0, 0, {-95, 0}, false},
        {"ring quarter, top right", UiFill::Radial, 0.25f, 0, 20, {64, -64}, true},
        {"ring quarter, bottom right", UiFill::Radial, 0.25f, 0, 20, {64, 64}, false},
        {"ring quarter, top left", UiFill::Radial, 0.25f, 0, 20, {-64, -64}, false},
        {"ring hole", UiFill::Radial, 1.0f, 0, 20, {0, 0}, false},
        {"ring full, left", UiFill::Radial, 1.0f, 0, 20, {-90, 0}, true},
        {"pie three quarters, bottom left", UiFill::Radial, 0.75f, 0, 0, {-40, 40}, true},
        {"pie three quarters, top left", UiFill::Radial, 0.75f, 0, 0, {-40, -40}, false},
    };
    const glm::vec2 centre(135, 240);
    for (const Case& test : cases) {
        RenderFrame frame = Frame();
        frame.clearColor = {0, 0, 0, 1};
        UiQuad quad;
        quad.min = centre - glm::vec2(100);
        quad.max = centre + glm::vec2(100);
        quad.fill = test.fill;
        quad.fillAmount = test.amount;
        quad.cornerRadius = test.corner;
        quad.ringThickness = test.ring;
        frame.ui.push_back({quad});
        const Pixels pixels = DrawAndRead(frame);
        const glm::ivec2 at(centre + test.point);
        // On black, the red of a white quad is its coverage. The points keep clear of the edges,
        // so half brightness separates covered from not.
        const int value = At(pixels, Drawable(), at.x, at.y).r;
        EXPECT_EQ(value > 128, test.covered) << test.name << " (value " << value << ")";
    }
}

// UI coordinates are window pixels; a pixel scale of 2 (a retina screen) doubles them.
TEST_F(RendererTest, PixelScaleTurnsWindowPixelsIntoDrawablePixels) {
    RenderFrame frame = Frame();
    frame.ui.push_back(Quad({10, 10}, {60, 60}, {1, 1, 1, 1}));
    const Pixels single = DrawAndRead(frame, 1.0f);
    const Pixels doubled = DrawAndRead(frame, 2.0f);
    // The quad covers 10 to 60 at scale 1 and 20 to 120 at scale 2. So (100, 100) is inside only
    // when doubled, and (15, 15) only when not, which shows that both corners are scaled.
    EXPECT_TRUE(Near(At(single, Drawable(), 50, 50), {255, 255, 255}));
    EXPECT_FALSE(Near(At(single, Drawable(), 100, 100), {255, 255, 255}));
    EXPECT_TRUE(Near(At(doubled, Drawable(), 100, 100), {255, 255, 255}));
    EXPECT_FALSE(Near(At(doubled, Drawable(), 15, 15), {255, 255, 255}));
}

// A mesh keeps the cell it was first given, another mesh gets another cell, and a missing or empty
// mesh gets -1 instead of a cell.
TEST_F(RendererTest, IconsComeFromTheMeshOnATransparentCell) {
    const MeshData cube = Cube({0.9f, 0.3f, 0.6f, 1});
    const MeshData other = Cube({0.2f, 0.3f, 0.9f, 1});
    const int icon = renderer->IconFor(&cube);
    EXPECT_GE(icon, 0);
    EXPECT_EQ(renderer->IconFor(&cube), icon);
    EXPECT_NE(renderer->IconFor(&other), icon);
    EXPECT_EQ(renderer->IconFor(nullptr), -1);
    const MeshData empty;
    EXPECT_EQ(renderer->IconFor(&empty), -1);

    RenderFrame frame = Frame();
    frame.clearColor = {0, 0, 0, 1};
    frame.ui.push_back(IconQuad(icon));
    const Pixels pixels = DrawAndRead(frame);
    const glm::ivec3 middle = At(pixels, Drawable(), 135, 240);
    EXPECT_GT(middle.r, middle.g + 40) << "the cube's own colour, lit";
    // Two pixels in from the quad's corner at (35, 140). The black background must show through,
    // so the cell's own background may not be painted.
    EXPECT_TRUE(Near(At(pixels, Drawable(), 37, 142), {0, 0, 0})) << "a transparent corner";
}

TEST_F(RendererTest, SparklesAddLightAndFinishedOnesNothing) {
    RenderFrame frame = Frame();
    frame.clearColor = {0, 0, 0, 1};
    // At the camera's height and straight ahead, so its light falls on the middle pixel.
    frame.sparkles.push_back({{0, 0.5f, 0}, {1, 0.8f, 0.3f, 1}, 0.3f, 1.0f, 0});
    const Pixels live = DrawAndRead(frame);
    const glm::ivec3 centre = At(live, Drawable(), Drawable().x / 2, Drawable().y / 2);
    EXPECT_GT(centre.r, 100);
    frame.sparkles[0].age = 1.5f;
    renderer->Draw(frame, Drawable(), 1.0f);
    // The sparkle was the frame's only content, so its pass must be skipped altogether, not sent
    // with nothing in it.
    EXPECT_EQ(renderer->Stats().drawCalls, 0);
}

// The vignette is worked out by the meshes' own shader from where each fragment lies: every
// pixel must get the shade the full-screen formula gives it, the corners darkest and the middle
// exactly as it was.
TEST_F(RendererTest, TheVignetteDarkensEveryPixelItShouldAndNoOther) {
    const MeshData wall = Cube({0.8f, 0.8f, 0.8f, 1});
    RenderFrame frame = Frame();
    MeshInstance instance = Place(wall, {0, -50, 0});
    // Stretches the unit cube to 100 x 100 with y from -50 to 50, which fills the view, so the
    // whole picture goes through the mesh shader.
    instance.model = glm::scale(instance.model, glm::vec3(100, 100, 1));
    frame.meshes.push_back(instance);
    const Pixels plain = DrawAndRead(frame);
    RenderLook look = renderer->Look();
    look.vignette = 1.0f;  // strong, so a pixel it misses stands out
    renderer->SetLook(look);
    const Pixels pixels = DrawAndRead(frame);
    const glm::ivec2 size = Drawable();
    int misses = 0;
    for (int y = 0; y < size.y; ++y) {
        for (int x = 0; x < size.x; ++x) {
            const glm::vec2 uv((x + 0.5f) / size.x, (y + 0.5f) / size.y);
            // Scaled so that the middle gives 0 and a corner 1. The middle of a side gives about
            // 0.71, hence a shade of about 0.55; up to 0.45 nothing is darkened.
            const float edge = glm::length((uv - 0.5f) * 2.0f) * 0.7071f;
            const float shade = 1.0f - glm::smoothstep(0.45f, 1.0f, edge);
            const glm::ivec3 expected =
                glm::ivec3(glm::round(glm::vec3(At(plain, size, x, y)) * shade));
            misses += Near(At(pixels, size, x, y), expected, 2) ? 0 : 1;
        }
    }
    EXPECT_EQ(misses, 0);
    EXPECT_EQ(At(pixels, size, size.x / 2, size.y / 2), At(plain, size, size.x / 2, size.y / 2));
    EXPECT_LT(At(pixels, size, 0, 0).r, 40);
}

// The state cache must hold what the driver holds, whatever a frame drew (icons rendered into
// their atlas, glyphs baked, every pass); a frame like the last asks for no state it has.
TEST_F(RendererTest, TheGlStateItKeepsIsTheDriversAndAFrameLikeTheLastSetsLittle) {
    const MeshData a = Cube({1, 0, 0, 1});
    const MeshData b = Cube({0, 1, 0, 1}, 0.5f);
    RenderFrame frame = Frame();
    for (int i = 0; i < 6; ++i) {
        MeshInstance instance = Place(i % 2 ? a : b, {static_cast<float>(i) - 3.0f, 0, 0}, true);
        if (i == 3) {
            // Mirroring turns the winding round, so drawing it calls for a different state from
            // its neighbours.
            instance.model = glm::scale(instance.model, glm::vec3(-1, 1, 1));  // mirrored
        }
        frame.meshes.push_back(instance);
    }
    frame.sparkles.push_back({{0, 1, 0}, {1, 1, 0.5f, 1}, 0.3f, 1.0f, 0});
    frame.ui = {Quad({0, 0}, {10, 10}, {1, 1, 1, 1}), IconQuad(renderer->IconFor(&a))};
    UiText text;
    text.text = "123";
    text.anchor = {50, 50};
    text.pixelSize = 30;
    text.outline = true;
    frame.ui.push_back({text});
    // The first frame uploads; the second builds the UI's specialised programs; the third is
    // like the second.
    std::vector<RenderStats> frames;
    for (int i = 0; i < 3; ++i) {
        renderer->Draw(frame, Drawable(), 1.0f);
        const char* differs = nullptr;
        EXPECT_TRUE(renderer->GlStateAgrees(&differs)) << "frame " << i << ": " << differs;
        frames.push_back(renderer->Stats());
    }
    EXPECT_GT(frames[2].stateCallsSaved, 0);
    EXPECT_LT(frames[2].glCalls, frames[0].glCalls);
    // The saving must come from state that is already set, not from drawing less, so the number of
    // draw calls has to stay the same.
    EXPECT_LE(frames[2].glCalls, frames[1].glCalls);
    EXPECT_EQ(frames[2].drawCalls, frames[1].drawCalls);
}

// A drawable of zero size is passed over quietly by Draw and ReadPixels. Only a screenshot reports
// failure, and its message names the path, whether there were no pixels or the folder does not
// exist.
TEST_F(RendererTest, NothingToDrawIntoIsNotAnError) {
    RenderFrame frame = Frame();
    const MeshData cube = Cube({1, 1, 1, 1});
    frame.meshes.push_back(Place(cube, {0, 0, 0}));
    renderer->Draw(frame, {0, 0}, 1.0f);
    EXPECT_EQ(renderer->Stats().drawCalls, 0);
    EXPECT_TRUE(renderer->ReadPixels({0, 0}).empty());
    std::string error;
    EXPECT_FALSE(renderer->SaveScreenshot(::testing::TempDir() + "none.png", {0, 0}, &error));
    EXPECT_NE(error.find("none.png"), std::string::npos);
    EXPECT_FALSE(renderer->SaveScreenshot("/nonexistent-dir/shot.png", Drawable(), &error));
    EXPECT_NE(error.find("/nonexistent-dir/shot.png"), std::string::npos);
}

// Does without the fixture, since that would open a window and make a context current.
TEST(RendererWithoutContextTest, InitFailsCleanly) {
    Renderer renderer;
    std::string error;
    // No window has been made in this process's test, so there is no current context.
    if (renderer.Init(&error)) {
        GTEST_SKIP() << "a context is current from an earlier test";
    }
    EXPECT_NE(error.find("context"), std::string::npos) << error;
    // Both calls must get through on a renderer whose Init failed; for Draw, returning at all is
    // the check.
    renderer.Draw(RenderFrame{}, {100, 100}, 1.0f);
    EXPECT_EQ(renderer.IconFor(nullptr), -1);
}

}  // namespace
}  // namespace host::render_test
