#pragma once
#include <array>
// Host-internal (includes GL).
#include <glm/glm.hpp>
#include <string>
#include <vector>

#include "host/platform/gl/font.h"
#include "host/platform/gl/font_atlas.h"
#include "host/platform/gl/gl_api.h"
#include "host/platform/gl/icon_atlas.h"
#include "host/platform/gl/render_look.h"
#include "host/platform/gl/render_stats.h"
#include "host/platform/gl/shader_program.h"
#include "host/render/render_frame.h"

namespace host {

// Screen-space quads, rings, bars, icons and text, in item order, in as few draws as the
// textures allow (one, normally: icons and glyphs come from two atlases bound together).
class UiPass {
public:
    UiPass(const Font& font, GlState& gl) : font(font), glyphs(font), gl(gl) {}
    ~UiPass();
    UiPass(const UiPass&) = delete;
    UiPass& operator=(const UiPass&) = delete;

    bool Init(std::string* error);
    // Before the frame's first draw: the text and shape programs are handed to the driver
    // after the first frame with text, and asked for once it has them. Asked for between draws,
    // a browser's GPU side would answer only once it had done the draws before.
    void BeforeDraws();
    void Draw(const std::vector<UiItem>& items, glm::ivec2 drawable, float pixelScale,
              const IconAtlas& icons, const RenderLook& look, RenderStats& stats);
    // Bakes the glyphs of `text` at a drawable pixel size now rather than on first use.
    void Prepare(const std::string& text, float drawablePixelSize);
    const FontAtlas& Glyphs() const { return glyphs; }

private:
    struct Vertex {
        glm::vec2 position;  // drawable pixels
        glm::vec2 uv;        // atlas texels
        glm::vec4 color;
        glm::vec2 local;  // pixels from the quad's centre
        glm::vec4 shape;  // half size, corner radius, ring thickness
        glm::vec4 mode;   // kind, fill, fill amount or outline width, field scale
    };

    // Which program draws a quad: each is built for what its quads need.
    enum Program : int { kTextProgram = 0, kShapeProgram = 1, kAnyProgram = 2, kPrograms = 3 };
    struct Run {
        int program;
        std::size_t first;  // vertex
        std::size_t count;
    };

    // The program of the quads added since the last vertex counted: a run of its own, or the
    // last run grown.
    void EndItem(int program);
    void MergeShortRuns();
    void StartBuild(int which);
    bool FinishBuild(int which, std::string* error);
    void BuildSpecialised();
    void AddQuad(const UiQuad& quad, float scale, const IconAtlas& icons);
    void AddText(const UiText& text, float scale);
    void Emit(glm::vec2 min, glm::vec2 max, glm::vec2 uvTopLeft, glm::vec2 uvBottomRight,
              glm::vec4 color, glm::vec4 shape, glm::vec4 mode);

    const Font& font;
    FontAtlas glyphs;
    GlState& gl;
    std::array<ShaderProgram, kPrograms> programs;
    std::vector<Run> runs;
    bool usesIcon = false;  // the item being added
    int drawnFrames = 0;
    bool triedSpecialised = false;
    // The frame the text and shape programs were handed to the driver, and how many frames
    // it is given to compile them (a quarter second) before they are asked for.
    int specialisedStartedAt = -1;
    static constexpr int kSpecialisedWaitFrames = 15;
    bool specialised = false;  // the text and shape programs are built
    GLuint vertexArray = 0;
    GLuint vertexBuffer = 0;
    std::vector<Vertex> vertices;
};

}  // namespace host
