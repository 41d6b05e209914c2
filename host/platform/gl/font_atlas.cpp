/*
 * Packs glyph distance fields into one single-channel page in memory and mirrors it to a GL
 * texture. Find looks a glyph up by number and bucket, or else bakes it, reserves room on a shelf,
 * copies it in and widens the band of dirty rows. Upload then sends that band, or the whole page
 * after a start, a growth or a clear. Init must come before Find, which writes into the page Init
 * sizes. A frame calls BeginFrame, then Find for its glyphs, then Upload before drawing.
 */
#include "host/platform/gl/font_atlas.h"

#include <algorithm>
#include <cstring>

namespace host {
namespace {

// Baking a field costs about (size / 16)^2 * 0.2 ms per glyph, so the largest bucket stays
// moderate: fields scale up cleanly, and big text is rare.
constexpr float kBuckets[] = {16, 24, 32, 48, 64};

// Glyph 5 in bucket 24 becomes 24 in the high half and 5 in the low half. The bucket sizes are
// whole numbers, so the cast loses nothing.
std::uint64_t KeyOf(int glyph, float bucket) {
    return (static_cast<std::uint64_t>(bucket) << 32) | static_cast<std::uint32_t>(glyph);
}

}  // namespace

FontAtlas::~FontAtlas() {
    if (texture) {
        glDeleteTextures(1, &texture);
    }
}

void FontAtlas::Init() {
    pixels.assign(static_cast<std::size_t>(width) * static_cast<std::size_t>(height), 0);
    glGenTextures(1, &texture);
    // The first draw uploads it whole, glyphs and all: uploading the empty page here as well
    // cost the start a millisecond or two on a software driver.
    textureStale = true;
}

float FontAtlas::BucketFor(float drawablePixelSize) {
    for (const float bucket : kBuckets) {
        if (drawablePixelSize <= bucket) {
            return bucket;
        }
    }
    // Beyond the largest bucket the distance field scales up cleanly.
    return kBuckets[std::size(kBuckets) - 1];
}

// Bucket 16 gives 3.06, so 3 pixels; bucket 64 gives 10.74, so 10.
int FontAtlas::PaddingFor(float bucket) {
    return std::max(3, static_cast<int>(bucket * 0.16f + 0.5f));
}

void FontAtlas::BeginFrame() {
    if (full) {
        Clear();
    }
}

// Drops the entries Find handed out, so pointers kept from an earlier frame dangle after this. The
// height stays as grown.
void FontAtlas::Clear() {
    glyphs.clear();
    std::fill(pixels.begin(), pixels.end(), 0);
    shelfX = kGap;
    shelfY = kGap;
    shelfHeight = 0;
    full = false;
    textureStale = true;
}

bool FontAtlas::Reserve(int w, int h, glm::ivec2& at) {
    if (w + 2 * kGap > width) {
        return false;
    }
    // At width 1024, a glyph 30 wide at shelfX 1000 would end at 1031 with its gap, so it opens a
    // new shelf. If the height then fails, the retry after Grow finds shelfX at the left edge and
    // does not move down twice.
    if (shelfX + w + kGap > width) {
        shelfY += shelfHeight + kGap;
        shelfX = kGap;
        shelfHeight = 0;
    }
    if (shelfY + h + kGap > height) {
        return false;
    }
    at = {shelfX, shelfY};
    shelfX += w + kGap;
    shelfHeight = std::max(shelfHeight, h);
    return true;
}

// Doubling the height keeps every glyph where it is: texel coordinates stay valid and only
// the texture is re-created.
void FontAtlas::Grow() {
    height = std::min(height * 2, maxHeight);
    // The width is unchanged, so old rows keep their index and the new ones are zeros at the end.
    pixels.resize(static_cast<std::size_t>(width) * static_cast<std::size_t>(height), 0);
    textureStale = true;
}

const FontAtlas::Glyph* FontAtlas::Find(int glyph, float bucket) {
    const std::uint64_t key = KeyOf(glyph, bucket);
    const auto found = glyphs.find(key);
    if (found != glyphs.end()) {
        return &found->second;
    }
    if (full) {
        return nullptr;
    }
    Font::GlyphBitmap bitmap;
    Glyph entry;
    // A glyph with no outline is stored too, as not visible, so it is not baked again at each use.
    if (!font.BakeDistanceField(glyph, bucket, PaddingFor(bucket), bitmap)) {
        return &glyphs.emplace(key, entry).first->second;
    }
    glm::ivec2 at(0);
    while (!Reserve(bitmap.width, bitmap.height, at)) {
        if (height >= maxHeight || bitmap.width + 2 * kGap > width) {
            full = true;
            return nullptr;
        }
        Grow();
    }
    for (int row = 0; row < bitmap.height; ++row) {
        std::memcpy(
            &pixels[static_cast<std::size_t>(at.y + row) * static_cast<std::size_t>(width) +
                    static_cast<std::size_t>(at.x)],
            &bitmap.pixels[static_cast<std::size_t>(row) * static_cast<std::size_t>(bitmap.width)],
            static_cast<std::size_t>(bitmap.width));
    }
    // Equal bounds mean nothing is dirty yet; otherwise the band widens to cover both glyphs and
    // whatever lies between.
    if (dirtyTop == dirtyBottom) {
        dirtyTop = at.y;
        dirtyBottom = at.y + bitmap.height;
    } else {
        dirtyTop = std::min(dirtyTop, at.y);
        dirtyBottom = std::max(dirtyBottom, at.y + bitmap.height);
    }
    entry.texelMin = glm::vec2(at);
    entry.texelMax = glm::vec2(at + glm::ivec2(bitmap.width, bitmap.height));
    entry.offset = bitmap.offset;
    entry.size = {static_cast<float>(bitmap.width), static_cast<float>(bitmap.height)};
    entry.visible = true;
    return &glyphs.emplace(key, entry).first->second;
}

bool FontAtlas::Upload() {
    if (!texture || (!textureStale && dirtyBottom <= dirtyTop)) {
        return false;
    }
    glBindTexture(GL_TEXTURE_2D, texture);
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    if (textureStale) {
        glTexImage2D(GL_TEXTURE_2D, 0, GL_R8, width, height, 0, GL_RED, GL_UNSIGNED_BYTE,
                     pixels.data());
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
        textureStale = false;
    } else if (dirtyBottom > dirtyTop) {
        // Whole rows are sent, so the source needs no row stride of its own.
        glTexSubImage2D(
            GL_TEXTURE_2D, 0, 0, dirtyTop, width, dirtyBottom - dirtyTop, GL_RED, GL_UNSIGNED_BYTE,
            &pixels[static_cast<std::size_t>(dirtyTop) * static_cast<std::size_t>(width)]);
    }
    dirtyTop = dirtyBottom = 0;
    glPixelStorei(GL_UNPACK_ALIGNMENT, 4);
    return true;
}

}  // namespace host
