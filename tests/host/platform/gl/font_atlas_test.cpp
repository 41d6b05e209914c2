#include "host/platform/gl/font_atlas.h"

#include <gtest/gtest.h>

#include "host/platform/gl/gl_test_support.h"

namespace host::render_test {
namespace {

class FontAtlasTest : public GlTest {
protected:
    void SetUp() override {
        GlTest::SetUp();
        if (IsSkipped()) {
            return;
        }
        std::string error;
        font = Font::Load(LAPIDARY_FONT_PATH, &error);
        ASSERT_NE(font, nullptr) << error;
    }
    // Distinct glyphs: the capitals and small letters.
    int Glyph(int i) const {
        const char letter[] = {static_cast<char>(i < 26 ? 'A' + i : 'a' + i - 26), 0};
        return font->LayOut(letter, 16).glyphs.at(0).glyph;
    }
    std::unique_ptr<Font> font;
};

TEST(FontAtlasBucketTest, BucketsRoundUpAndStopAtTheLargest) {
    EXPECT_EQ(FontAtlas::BucketFor(1), 16);
    EXPECT_EQ(FontAtlas::BucketFor(16), 16);
    EXPECT_EQ(FontAtlas::BucketFor(16.5f), 24);
    EXPECT_EQ(FontAtlas::BucketFor(60), 64);
    EXPECT_EQ(FontAtlas::BucketFor(500), 64);
}

// A full atlas must not move glyphs under text already laid out this frame: it refuses new
// ones, then starts over on the next frame.
TEST_F(FontAtlasTest, GrowsThenStartsOverOnTheNextFrameWhenFull) {
    FontAtlas atlas(*font, 128, 256);
    atlas.Init();
    const FontAtlas::Glyph* first = atlas.Find(Glyph(0), 48);
    ASSERT_NE(first, nullptr);
    const glm::vec2 firstCorner = first->texelMin;
    EXPECT_EQ(atlas.Find(Glyph(0), 48), first);  // baked once
    int placed = 1;
    while (placed < 52 && atlas.Find(Glyph(placed), 48)) {
        ++placed;
    }
    ASSERT_LT(placed, 52) << "the small atlas should have filled up";
    EXPECT_EQ(atlas.Size(), glm::vec2(128, 256));  // it grew to its limit first
    EXPECT_EQ(atlas.Find(Glyph(0), 48)->texelMin, firstCorner);
    EXPECT_EQ(atlas.Find(Glyph(0), 64), nullptr);  // a new bucket is a new glyph too
    atlas.Upload();

    atlas.BeginFrame();
    EXPECT_EQ(atlas.GlyphCount(), 0u);
    EXPECT_NE(atlas.Find(Glyph(placed), 48), nullptr);
    atlas.Upload();
}

}  // namespace
}  // namespace host::render_test
