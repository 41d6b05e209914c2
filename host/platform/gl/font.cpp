/*
 * Loads a TrueType file through stb_truetype, places the glyphs of UTF-8 text and bakes single
 * glyphs as distance fields. Load fills a Face once, and the other calls only read it. Layout and
 * baking both turn font units into pixels by pixelSize / (ascent - descent), so a glyph baked at a
 * given size fits a layout of that size.
 */
#include "host/platform/gl/font.h"

#include <algorithm>
#include <cmath>
#include <fstream>
#include <iterator>

#define STBTT_STATIC
#define STB_TRUETYPE_IMPLEMENTATION
#include <stb/stb_truetype.h>

namespace host {
namespace {

constexpr char32_t kReplacement = 0xFFFD;

// Decodes one code point at `at` and advances past it. A malformed sequence (bad lead,
// truncated, overlong, surrogate) yields one U+FFFD, so any byte string lays out.
char32_t NextCodePoint(const std::string& text, std::size_t& at) {
    const auto byte = [&](std::size_t i) { return static_cast<unsigned char>(text[i]); };
    const unsigned char lead = byte(at);
    int extra = 0;
    char32_t value = 0;
    // The high bits of the lead byte give the number of continuation bytes, and the mask keeps its
    // payload bits.
    if (lead < 0x80) {
        ++at;
        return lead;
    } else if ((lead & 0xE0) == 0xC0) {
        extra = 1;
        value = lead & 0x1F;
    } else if ((lead & 0xF0) == 0xE0) {
        extra = 2;
        value = lead & 0x0F;
    } else if ((lead & 0xF8) == 0xF0) {
        extra = 3;
        value = lead & 0x07;
    } else {
        // A stray continuation byte or impossible lead is skipped alone, so decoding can pick up
        // again at the next byte.
        ++at;
        return kReplacement;
    }
    for (int i = 1; i <= extra; ++i) {
        const std::size_t next = at + static_cast<std::size_t>(i);
        // The length is tested first, so a sequence cut off by the end of the text is not read
        // past it.
        if (next >= text.size() || (byte(next) & 0xC0) != 0x80) {
            at = next;  // one replacement for the broken sequence, resuming at the odd byte
            return kReplacement;
        }
        // Each continuation byte adds six bits: E2 82 AC goes from 0x2 to 0x82 to 0x20AC, the euro
        // sign.
        value = (value << 6) | (byte(next) & 0x3F);
    }
    // Smallest value that needs this many extra bytes. C0 80 decodes to 0, below 0x80, and is
    // refused as overlong.
    static const char32_t kSmallest[] = {0, 0x80, 0x800, 0x10000};
    at += static_cast<std::size_t>(extra) + 1;
    if (value < kSmallest[extra] || value > 0x10FFFF || (value >= 0xD800 && value <= 0xDFFF)) {
        return kReplacement;
    }
    return value;
}

}  // namespace

struct Font::Face {
    // The font info points into these bytes, so they must stay unchanged as long as it is used.
    std::vector<unsigned char> data;
    stbtt_fontinfo info{};
    // Metrics are in font units; descent is normally negative, so ascent - descent is the full
    // height.
    int ascent = 0;
    int descent = 0;
    int lineGap = 0;
};

Font::Font() : face(std::make_unique<Face>()) {}
// Defined here because destroying the unique_ptr needs the complete Face, which the header only
// declares.
Font::~Font() = default;

std::unique_ptr<Font> Font::Load(const std::filesystem::path& path, std::string* error) {
    auto fail = [&](const std::string& why) -> std::unique_ptr<Font> {
        if (error) {
            *error = "font " + path.string() + ": " + why;
        }
        return nullptr;
    };
    std::ifstream file(path, std::ios::binary);
    if (!file) {
        return fail("cannot be opened");
    }
    // The constructor is private, out of reach for std::make_unique.
    std::unique_ptr<Font> font(new Font());
    Face& face = *font->face;
    face.data.assign(std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>());
    // stb_truetype trusts the tables it reads, so at least make sure they are there.
    if (face.data.size() < 12) {
        return fail("is too short to be a TrueType font");
    }
    // Index 0 picks the first face of a font collection and is also right for a plain font file.
    const int offset = stbtt_GetFontOffsetForIndex(face.data.data(), 0);
    if (offset < 0 || !stbtt_InitFont(&face.info, face.data.data(), offset)) {
        return fail("is not a TrueType font");
    }
    stbtt_GetFontVMetrics(&face.info, &face.ascent, &face.descent, &face.lineGap);
    // Layout and baking divide by this height, so a zero or negative one is refused here.
    if (face.ascent - face.descent <= 0) {
        return fail("has no usable vertical metrics");
    }
    return font;
}

// Works in two passes: the first places glyphs from the left and measures each line, the second
// shifts the lines, as the box width is known only after the last one.
Font::Layout Font::LayOut(const std::string& utf8, float pixelSize, float align) const {
    Layout layout;
    // Written as a negated comparison so that NaN is refused as well.
    if (!(pixelSize > 0.0f) || !std::isfinite(pixelSize)) {
        return layout;
    }
    // With ascent 1900, descent -500 and line gap 100, a pixel size of 24 gives a scale of 0.01
    // and a line advance of 25.
    const float scale = pixelSize / static_cast<float>(face->ascent - face->descent);
    const float lineAdvance =
        static_cast<float>(face->ascent - face->descent + face->lineGap) * scale;
    struct Line {
        std::size_t first;
        float width;
    };
    // Starts with one line, so empty text still has the height of a line.
    std::vector<Line> lines{{0, 0.0f}};
    float penX = 0.0f;
    int previous = 0;
    for (std::size_t at = 0; at < utf8.size();) {
        const char32_t code = NextCodePoint(utf8, at);
        if (code == U'\n') {
            lines.back().width = penX;
            // A line is the index of its first glyph; an empty line shares that index with the
            // next one and so covers no glyphs.
            lines.push_back({layout.glyphs.size(), 0.0f});
            penX = 0.0f;
            previous = 0;
            continue;
        }
        // Other control characters, tabs and carriage returns among them, take no space and leave
        // the kerning pair intact.
        if (code < 0x20 || code == 0x7F) {
            continue;
        }
        const int glyph = stbtt_FindGlyphIndex(&face->info, static_cast<int>(code));
        // Zero means there is nothing to kern against: a line start, or a preceding character the
        // font lacks.
        if (previous) {
            penX +=
                static_cast<float>(stbtt_GetGlyphKernAdvance(&face->info, previous, glyph)) * scale;
        }
        int advance = 0;
        int bearing = 0;
        stbtt_GetGlyphHMetrics(&face->info, glyph, &advance, &bearing);
        const float baseline = static_cast<float>(face->ascent) * scale +
                               static_cast<float>(lines.size() - 1) * lineAdvance;
        layout.glyphs.push_back({glyph, glm::vec2(penX, baseline)});
        penX += static_cast<float>(advance) * scale;
        previous = glyph;
    }
    lines.back().width = penX;
    float width = 0.0f;
    for (const Line& line : lines) {
        width = std::max(width, line.width);
    }
    const float shift = std::clamp(align, 0.0f, 1.0f);
    for (std::size_t index = 0; index < lines.size(); ++index) {
        const std::size_t end =
            index + 1 < lines.size() ? lines[index + 1].first : layout.glyphs.size();
        const float offset = (width - lines[index].width) * shift;
        for (std::size_t g = lines[index].first; g < end; ++g) {
            layout.glyphs[g].pen.x += offset;
        }
    }
    // The first line counts its full height and later ones an advance: three lines at size 24 with
    // an advance of 25 make 74.
    layout.size = {width, pixelSize + static_cast<float>(lines.size() - 1) * lineAdvance};
    return layout;
}

glm::vec2 Font::Measure(const std::string& utf8, float pixelSize) const {
    // Alignment moves glyphs inside the box without changing its size, so the default serves.
    return LayOut(utf8, pixelSize).size;
}

bool Font::BakeDistanceField(int glyph, float pixelSize, int padding, GlyphBitmap& out) const {
    // Cleared first, so a failed bake leaves an empty bitmap and not the previous glyph.
    out = GlyphBitmap{};
    if (!(pixelSize > 0.0f) || padding < 1) {
        return false;
    }
    const float scale = pixelSize / static_cast<float>(face->ascent - face->descent);
    int width = 0;
    int height = 0;
    int left = 0;
    int top = 0;
    // With 8 pixels of padding the value changes by 16 per pixel, reaching 0 at 8 pixels outside
    // the edge.
    unsigned char* field =
        stbtt_GetGlyphSDF(&face->info, scale, glyph, padding, 128,
                          128.0f / static_cast<float>(padding), &width, &height, &left, &top);
    if (!field) {
        return false;
    }
    // Copied out so that stb's own buffer can be released at once.
    out.pixels.assign(field,
                      field + static_cast<std::size_t>(width) * static_cast<std::size_t>(height));
    stbtt_FreeSDF(field, nullptr);
    out.width = width;
    out.height = height;
    out.offset = {static_cast<float>(left), static_cast<float>(top)};
    return true;
}

}  // namespace host
