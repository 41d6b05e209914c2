/*
 * Checks how Font loads files, measures and lays out text, and bakes glyphs into distance fields.
 * FontTest loads the project's font anew for each test, while the load test needs only broken
 * files. Most expectations compare two layouts with each other or use wide bounds, so they don't
 * depend on exact glyph widths.
 */
#include "host/platform/gl/font.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

namespace host {
namespace {

class FontTest : public ::testing::Test {
protected:
    // A failed assertion here makes gtest skip the test body, so the tests may use font without a
    // null check.
    void SetUp() override {
        std::string error;
        font = Font::Load(LAPIDARY_FONT_PATH, &error);
        ASSERT_NE(font, nullptr) << error;
    }
    std::unique_ptr<Font> font;
};

TEST(FontLoadTest, BadFilesAreNamedInTheError) {
    const std::filesystem::path junk = std::filesystem::path(::testing::TempDir()) / "junk.ttf";
    std::ofstream(junk) << "this is not a font, just some text that is long enough";
    const std::filesystem::path tiny = std::filesystem::path(::testing::TempDir()) / "tiny.ttf";
    std::ofstream(tiny) << "ab";
    for (const std::filesystem::path& path :
         {std::filesystem::path("/nonexistent/font.ttf"), junk, tiny}) {
        std::string error;
        EXPECT_EQ(Font::Load(path, &error), nullptr) << path;
        EXPECT_NE(error.find(path.string()), std::string::npos) << error;
    }
}

TEST_F(FontTest, SizeScalesWithPixelSizeAndLines) {
    const glm::vec2 small = font->Measure("Money 125", 20);
    const glm::vec2 large = font->Measure("Money 125", 40);
    EXPECT_GT(small.x, 40);
    EXPECT_NEAR(large.x, small.x * 2, small.x * 0.01f);
    EXPECT_FLOAT_EQ(small.y, 20);
    EXPECT_GT(font->Measure("Money 1250", 20).x, small.x);
    // Two lines at size 20 take at least 40, and the upper bound leaves less than 10 for any extra
    // line spacing.
    const glm::vec2 twoLines = font->Measure("Money\n125", 20);
    EXPECT_GE(twoLines.y, 40);
    EXPECT_LT(twoLines.y, 50);
    EXPECT_EQ(font->Measure("", 20).x, 0);
    EXPECT_EQ(font->Measure("abc", 0).x, 0);
    // NaN compares false with everything, so a plain "size <= 0" test would let it through.
    EXPECT_EQ(font->Measure("abc", std::nanf("")).x, 0);
}

TEST_F(FontTest, AlignmentPlacesShortLinesInsideTheBox) {
    const Font::Layout left = font->LayOut("WWWW\nW", 20, 0.0f);
    const Font::Layout centred = font->LayOut("WWWW\nW", 20, 0.5f);
    ASSERT_EQ(left.glyphs.size(), 5u);
    ASSERT_EQ(centred.glyphs.size(), 5u);
    EXPECT_FLOAT_EQ(left.glyphs[4].pen.x, 0);
    const float oneW = left.glyphs[1].pen.x - left.glyphs[0].pen.x;
    // The box is as wide as its longest line, so the short one starts at half the rest: (4W - W) /
    // 2 = 1.5W.
    EXPECT_NEAR(centred.glyphs[4].pen.x, (left.size.x - oneW) / 2, 0.5f);
    EXPECT_GT(centred.glyphs[4].pen.y, centred.glyphs[0].pen.y);
}

// Text may come from save files and translations: no byte string may crash the layout.
TEST_F(FontTest, MalformedUtf8BecomesReplacementGlyphs) {
    const char* inputs[] = {"\xff",         "\xe2\x82",         "a\xc0\xafz",
                            "\xed\xa0\x80", "\xf4\x90\x80\x80", "caf\xc3\xa9",
                            "\t\r\x01"};
    // A bad or cut-off sequence counts as one glyph, however many bytes it has: "a", the overlong
    // pair and "z" make 3. Valid two-byte letters also count once, and control characters give
    // none.
    const std::size_t expected[] = {1, 1, 3, 1, 1, 4, 0};
    for (std::size_t i = 0; i < std::size(inputs); ++i) {
        EXPECT_EQ(font->LayOut(inputs[i], 16).glyphs.size(), expected[i]) << i;
    }
}

TEST_F(FontTest, DistanceFieldsHaveTheirEdgeAtHalfValue) {
    const int glyph = font->LayOut("O", 32).glyphs.at(0).glyph;
    Font::GlyphBitmap bitmap;
    ASSERT_TRUE(font->BakeDistanceField(glyph, 32, 4, bitmap));
    EXPECT_GT(bitmap.width, 8);
    EXPECT_EQ(bitmap.pixels.size(), static_cast<std::size_t>(bitmap.width * bitmap.height));
    // Around the padding the field is empty; the ring of the O is inside (above 128).
    EXPECT_EQ(bitmap.pixels.front(), 0);
    const auto brightest = *std::max_element(bitmap.pixels.begin(), bitmap.pixels.end());
    EXPECT_GT(brightest, 128);
    const int space = font->LayOut(" ", 32).glyphs.at(0).glyph;
    // A space has no outline, so there is nothing to bake.
    EXPECT_FALSE(font->BakeDistanceField(space, 32, 4, bitmap));
}

}  // namespace
}  // namespace host
