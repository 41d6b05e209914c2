#pragma once
#include <cstdint>
#include <filesystem>
#include <glm/glm.hpp>
#include <memory>
#include <string>
#include <vector>

namespace host {

// A TrueType face: text layout and glyph distance fields. Needs no GL, so text can be measured
// (for layout and hit-testing) in headless runs too.
class Font {
public:
    struct PlacedGlyph {
        int glyph = 0;
        glm::vec2 pen{0.0f};  // baseline origin, pixels from the text box's top-left
    };
    struct Layout {
        std::vector<PlacedGlyph> glyphs;
        glm::vec2 size{0.0f};  // the text box
    };
    struct GlyphBitmap {
        std::vector<std::uint8_t> pixels;  // one byte per pixel, rows top to bottom
        int width = 0;
        int height = 0;
        glm::vec2 offset{0.0f};  // top-left corner relative to the pen, pixels
    };

    // Fails with a message naming the file when it is missing or not a font.
    static std::unique_ptr<Font> Load(const std::filesystem::path& path, std::string* error);
    ~Font();
    Font(const Font&) = delete;
    Font& operator=(const Font&) = delete;

    // `pixelSize` is the height from the highest ascender to the lowest descender. Lines split
    // at "\n"; `align` places each line in the box (0 left, 0.5 centred, 1 right). Bytes that are
    // not valid UTF-8 come out as the replacement character.
    Layout LayOut(const std::string& utf8, float pixelSize, float align = 0.0f) const;
    glm::vec2 Measure(const std::string& utf8, float pixelSize) const;

    // A signed distance field of `glyph` at `pixelSize` with `padding` pixels of field around
    // the outline: 128 on the edge, rising by 128 / padding per pixel inwards. False for glyphs
    // with no outline (spaces).
    bool BakeDistanceField(int glyph, float pixelSize, int padding, GlyphBitmap& out) const;

private:
    struct Face;
    Font();
    std::unique_ptr<Face> face;
};

}  // namespace host
