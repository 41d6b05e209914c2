#pragma once
// Host-internal (includes GL).
#include <algorithm>
#include <cstdint>
#include <glm/glm.hpp>
#include <unordered_map>
#include <vector>

#include "host/platform/gl/font.h"
#include "host/platform/gl/gl_api.h"

namespace host {

// Distance-field glyphs baked on first use into one texture, per size bucket: text is drawn
// from the bucket at or just above its size on screen, so it stays sharp at every pixel
// scale, and the field gives outlines for free.
class FontAtlas {
public:
    struct Glyph {
        glm::vec2 texelMin{0.0f};  // in the atlas, texels
        glm::vec2 texelMax{0.0f};
        glm::vec2 offset{0.0f};  // bitmap corner from the pen, bucket pixels
        glm::vec2 size{0.0f};    // bucket pixels
        bool visible = false;    // false for spaces
    };

    // The atlas starts `width` square and doubles its height up to `maxHeight` as glyphs
    // arrive; once that is full it starts over at the next frame.
    explicit FontAtlas(const Font& font, int width = 1024, int maxHeight = 4096)
        : font(font), width(width), height(width), maxHeight(std::max(width, maxHeight)) {}
    ~FontAtlas();
    FontAtlas(const FontAtlas&) = delete;
    FontAtlas& operator=(const FontAtlas&) = delete;

    void Init();
    // Call before laying out a frame's text: a full atlas is cleared here, never mid-frame.
    void BeginFrame();
    static float BucketFor(float drawablePixelSize);
    static int PaddingFor(float bucket);
    // Bakes on demand; nullptr when the atlas has no room left this frame.
    const Glyph* Find(int glyph, float bucket);
    // Sends newly baked glyphs to the texture, binding it on the active unit; false (and no GL
    // call) when there were none.
    bool Upload();
    GLuint Texture() const { return texture; }
    glm::vec2 Size() const {
        return glm::vec2(static_cast<float>(width), static_cast<float>(height));
    }
    std::size_t GlyphCount() const { return glyphs.size(); }

private:
    static constexpr int kGap = 1;

    bool Reserve(int w, int h, glm::ivec2& at);
    void Grow();
    void Clear();

    const Font& font;
    GLuint texture = 0;
    int width;
    int height;
    int maxHeight;
    std::vector<std::uint8_t> pixels;
    bool textureStale = true;  // whole texture needs (re)creating
    int dirtyTop = 0;
    int dirtyBottom = 0;
    bool full = false;
    // Shelf packing: rows of glyphs, a new shelf when the current one is out of width.
    int shelfX = kGap;
    int shelfY = kGap;
    int shelfHeight = 0;
    std::unordered_map<std::uint64_t, Glyph> glyphs;
};

}  // namespace host
