/*
 * Turns a list of UI items into one stream of vertices and draws it in list order, so later items
 * cover earlier ones. AddQuad and AddText write quads through Emit, EndItem notes which program
 * suits them, and MergeShortRuns trades specialised programs for fewer draw calls. Init builds the
 * general program, which can draw everything, and BeforeDraws brings in the two specialised ones
 * once a frame has been drawn. Glyphs are looked up while the vertices are built, so the glyph
 * atlas is uploaded after that and before the first draw call.
 */
#include "host/platform/gl/ui_pass.h"

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <cstdio>

#include "host/platform/gl/buffer_offset.h"
#include "host/platform/gl/render_shaders.h"

namespace host {
namespace {

// Sent to the shader as a float in mode.x, so the numbers must agree with the ones it tests for.
enum Kind : int { kFlat = 0, kIcon = 1, kText = 2, kTextRim = 3 };

// Quads are grown by this many pixels so the anti-aliased half pixel outside a shape's edge
// is still covered by geometry.
constexpr float kBleed = 1.0f;
// Limits text after scaling, in AddText as well as in Prepare; anything larger is left out.
constexpr float kLargestText = 2048.0f;

bool Finite(glm::vec2 v) {
    return std::isfinite(v.x) && std::isfinite(v.y);
}

float FillCode(UiFill fill) {
    switch (fill) {
        case UiFill::Horizontal:
            return 1.0f;
        case UiFill::Radial:
            return 2.0f;
        case UiFill::None:
            break;
    }
    return 0.0f;
}

}  // namespace

// Init makes the two together, after the general program has built, so one test covers both.
UiPass::~UiPass() {
    if (vertexArray) {
        glDeleteVertexArrays(1, &vertexArray);
        glDeleteBuffers(1, &vertexBuffer);
    }
}

// The table is indexed by program number, so its order must follow those constants. The version
// line goes first because GLSL allows no define before it.
void UiPass::StartBuild(int which) {
    const ShaderSource& source = UiShaderSource();
    const char* defines[kPrograms] = {"#define UI_TEXT 1\n", "#define UI_SHAPES 1\n", ""};
    programs[static_cast<std::size_t>(which)].Start(
        source.name, ShaderProgram::VersionLine() + std::string(defines[which]), source.vertex,
        source.fragment);
}

bool UiPass::FinishBuild(int which, std::string* error) {
    ShaderProgram& program = programs[static_cast<std::size_t>(which)];
    if (!program.Finish(error)) {
        return false;
    }
    // Uniforms are set on the program in use. Units 0 and 1 are the ones Draw binds the icon and
    // glyph textures to, and since they never change they are set once here.
    program.Use(gl);
    program.Set(gl, "uIcons", 0);
    program.Set(gl, "uFont", 1);
    return true;
}

void UiPass::BeforeDraws() {
    if (drawnFrames > 0) {
        BuildSpecialised();
    }
}

// Called again and again, it moves one step at a time: start both builds, wait, then finish them.
// triedSpecialised makes the outcome final, so a failed build is not repeated.
void UiPass::BuildSpecialised() {
    if (triedSpecialised) {
        return;
    }
    // Compiled while the general program draws, and asked for a few frames later: asked at
    // once, a browser would hold the frame until its GPU process had compiled both.
    if (specialisedStartedAt < 0) {
        StartBuild(kTextProgram);
        StartBuild(kShapeProgram);
        specialisedStartedAt = drawnFrames;
        return;
    }
    // The wait counts frames in which Draw had something to show, so it stands still while the UI
    // is empty. Ready is not asked before the wait is over.
    if (drawnFrames - specialisedStartedAt < kSpecialisedWaitFrames ||
        !programs[kTextProgram].Ready() || !programs[kShapeProgram].Ready()) {
        return;
    }
    triedSpecialised = true;
    std::string error;
    std::string shapeError;
    const bool text = FinishBuild(kTextProgram, &error);
    const bool shapes = FinishBuild(kShapeProgram, &shapeError);
    // One specialised program alone is not used: unless both build, MergeShortRuns sends
    // everything to the general one.
    specialised = text && shapes;
    // When the text program built, the message can come only from the shapes. When both fail, the
    // text program's message is the one printed.
    if (text) {
        error = shapeError;
    }
    if (!specialised) {
        std::fprintf(stderr, "lapidary: the UI draws with its general program: %s\n",
                     error.c_str());
    }
}

bool UiPass::Init(std::string* error) {
    // The programs built for text and for shapes alone are built after the first frame: a
    // start has enough to wait for.
    StartBuild(kAnyProgram);
    // Unlike the later builds this one is finished at once, and failure ends Init, because there
    // is nothing else to fall back on.
    if (!FinishBuild(kAnyProgram, error)) {
        return false;
    }
    glyphs.Init();
    glGenVertexArrays(1, &vertexArray);
    gl.BindVertexArray(vertexArray);
    glGenBuffers(1, &vertexBuffer);
    gl.BindArrayBuffer(vertexBuffer);
    const GLsizei stride = sizeof(Vertex);
    // A row's position in this table is its attribute number, so the order must match the shader's
    // inputs.
    const struct {
        GLint size;
        std::size_t offset;
    } attributes[] = {{2, offsetof(Vertex, position)}, {2, offsetof(Vertex, uv)},
                      {4, offsetof(Vertex, color)},    {2, offsetof(Vertex, local)},
                      {4, offsetof(Vertex, shape)},    {4, offsetof(Vertex, mode)}};
    for (GLuint index = 0; index < std::size(attributes); ++index) {
        glEnableVertexAttribArray(index);
        glVertexAttribPointer(index, attributes[index].size, GL_FLOAT, GL_FALSE, stride,
                              BufferOffset(attributes[index].offset));
    }
    return true;
}

void UiPass::MergeShortRuns() {
    // A draw costs the processor more than a few quads' worth of the general program costs the
    // GPU: short runs go to it, together with their neighbours.
    constexpr std::size_t kShortRun = 4 * 6;
    // Runs are packed in place: kept never passes i, so no unread run is overwritten. Runs follow
    // each other without gaps, so joining two is adding their counts. With the limit at 24
    // vertices, or four quads, runs of text 60, shapes 6, general 12 and text 60 become text 60,
    // general 18 and text 60. Without the specialised programs all of it becomes a single run.
    std::size_t kept = 0;
    for (std::size_t i = 0; i < runs.size(); ++i) {
        Run run = runs[i];
        if (run.count < kShortRun || !specialised) {
            run.program = kAnyProgram;
        }
        if (kept > 0 && runs[kept - 1].program == run.program) {
            runs[kept - 1].count += run.count;
            continue;
        }
        runs[kept++] = run;
    }
    runs.resize(kept);
}

// Assigns the vertices added since the last run ended. An item that emitted nothing makes no run,
// so it does not split its neighbours: text with 12 vertices, a skipped quad and text with 6 give
// one run of 18.
void UiPass::EndItem(int program) {
    const std::size_t counted = runs.empty() ? 0 : runs.back().first + runs.back().count;
    if (vertices.size() == counted) {
        return;
    }
    if (!runs.empty() && runs.back().program == program) {
        runs.back().count = vertices.size() - runs.back().first;
        return;
    }
    runs.push_back({program, counted, vertices.size() - counted});
}

// Writes two triangles that share the diagonal from top left to bottom right. Each vertex also
// carries its distance from the centre in pixels, so the shader can measure it against the half
// size in shape.
void UiPass::Emit(glm::vec2 min, glm::vec2 max, glm::vec2 uvTopLeft, glm::vec2 uvBottomRight,
                  glm::vec4 color, glm::vec4 shape, glm::vec4 mode) {
    const glm::vec2 centre = (min + max) * 0.5f;
    const auto corner = [&](float u, float v) {
        const glm::vec2 position(min.x + (max.x - min.x) * u, min.y + (max.y - min.y) * v);
        const glm::vec2 uv(uvTopLeft.x + (uvBottomRight.x - uvTopLeft.x) * u,
                           uvTopLeft.y + (uvBottomRight.y - uvTopLeft.y) * v);
        return Vertex{position, uv, color, position - centre, shape, mode};
    };
    const Vertex topLeft = corner(0, 0);
    const Vertex topRight = corner(1, 0);
    const Vertex bottomRight = corner(1, 1);
    const Vertex bottomLeft = corner(0, 1);
    vertices.insert(vertices.end(),
                    {topLeft, topRight, bottomRight, topLeft, bottomRight, bottomLeft});
}

void UiPass::AddQuad(const UiQuad& quad, float scale, const IconAtlas& icons) {
    const glm::vec2 min = quad.min * scale;
    const glm::vec2 max = quad.max * scale;
    // Checked after scaling, so an overflow is caught too. Written as a negated comparison, the
    // test also turns away empty and inverted quads, which keeps the division below from dividing
    // by zero.
    if (!Finite(min) || !Finite(max) || !(max.x > min.x) || !(max.y > min.y)) {
        return;
    }
    // An amount that is not finite counts as full.
    const float amount =
        std::isfinite(quad.fillAmount) ? std::clamp(quad.fillAmount, 0.0f, 1.0f) : 1.0f;
    if (quad.fill != UiFill::None && amount <= 0.0f) {
        return;
    }
    // The half size is that of the quad before the bleed. The bleed is equal on all sides, so the
    // centre Emit finds is still the shape's own.
    const glm::vec2 half = (max - min) * 0.5f;
    const glm::vec4 shape(half, std::max(quad.cornerRadius * scale, 0.0f),
                          std::max(quad.ringThickness * scale, 0.0f));
    IconAtlas::Cell cell;
    const bool icon = icons.CellOf(quad.icon, cell);
    const glm::vec4 mode(icon ? kIcon : kFlat, FillCode(quad.fill), amount, 0.0f);
    usesIcon = icon;
    // The bleed border extends the picture's texture coordinates at the same rate.
    const glm::vec2 texelsPerPixel = (cell.bottomRight - cell.topLeft) / (max - min);
    const glm::vec2 bleed(kBleed);
    Emit(min - bleed, max + bleed, cell.topLeft - bleed * texelsPerPixel,
         cell.bottomRight + bleed * texelsPerPixel, quad.color, shape, mode);
}

void UiPass::AddText(const UiText& text, float scale) {
    const float size = text.pixelSize * scale;
    const glm::vec2 anchor = text.anchor * scale;
    // The negated comparison also rejects a size that is not a number.
    if (text.text.empty() || !(size >= 1.0f) || size > kLargestText || !Finite(anchor) ||
        !Finite(text.pivot)) {
        return;
    }
    const Font::Layout layout = font.LayOut(text.text, size, text.pivot.x);
    const float bucket = FontAtlas::BucketFor(size);
    // Glyphs are kept at bucket sizes while the layout is made at the real size. That is why glyph
    // offsets and sizes are multiplied by stretch below and pen positions are not.
    const float stretch = size / bucket;
    const float padding = static_cast<float>(FontAtlas::PaddingFor(bucket));
    const float fieldScale = 255.0f * padding / 128.0f * stretch;
    // The rim is 12% of the size, at least 1 pixel, and the cap of 85% of the drawn padding wins
    // over both. Size 20 asks for 2.4 and size 6 is raised to 1; size 100 with a padding of 8 and
    // a stretch of 1 asks for 12 and gets 6.8.
    const float outline = std::min(std::max(1.0f, size * 0.12f), padding * stretch * 0.85f);
    // A pivot of 0.5, 0.5 centres the text on its anchor: a layout of 100 by 20 anchored at 200,
    // 50 starts at 150, 40.
    const glm::vec2 origin = anchor - text.pivot * layout.size;
    // Every rim goes down before any fill: a glyph's rim reaches past its neighbour's edge.
    const int passes = text.outline ? 2 : 1;
    for (int pass = 0; pass < passes; ++pass) {
        // True in the first of two passes. Without an outline the single pass is already the fill.
        const bool rim = pass + 1 < passes;
        const glm::vec4 mode(rim ? kTextRim : kText, 0.0f, outline, fieldScale);
        for (const Font::PlacedGlyph& placed : layout.glyphs) {
            const FontAtlas::Glyph* glyph = glyphs.Find(placed.glyph, bucket);
            // Skipping a glyph does not shift the others, since the layout has already fixed their
            // pens.
            if (!glyph || !glyph->visible) {
                continue;
            }
            const glm::vec2 min = origin + placed.pen + glyph->offset * stretch;
            Emit(min, min + glyph->size * stretch, glyph->texelMin, glyph->texelMax, text.color,
                 glm::vec4(0.0f), mode);
        }
    }
}

// Looks glyphs up for their effect on the atlas, before a frame needs them. The size is in
// drawable pixels, already scaled, so that it falls into the bucket AddText will use.
void UiPass::Prepare(const std::string& text, float drawablePixelSize) {
    if (!(drawablePixelSize >= 1.0f) || drawablePixelSize > kLargestText) {
        return;
    }
    const float bucket = FontAtlas::BucketFor(drawablePixelSize);
    for (const Font::PlacedGlyph& placed : font.LayOut(text, bucket).glyphs) {
        glyphs.Find(placed.glyph, bucket);
    }
    if (glyphs.Upload()) {
        gl.Forget();
    }
}

void UiPass::Draw(const std::vector<UiItem>& items, glm::ivec2 drawable, float pixelScale,
                  const IconAtlas& icons, const RenderLook& look, RenderStats& stats) {
    if (items.empty()) {
        return;
    }
    const float scale = std::isfinite(pixelScale) && pixelScale > 0.0f ? pixelScale : 1.0f;
    vertices.clear();
    runs.clear();
    glyphs.BeginFrame();
    for (const UiItem& item : items) {
        if (const auto* quad = std::get_if<UiQuad>(&item.item)) {
            // AddQuad can return before it sets this, so the previous quad's answer must not
            // linger.
            usesIcon = false;
            AddQuad(*quad, scale, icons);
            EndItem(usesIcon ? kAnyProgram : kShapeProgram);
        } else if (const auto* text = std::get_if<UiText>(&item.item)) {
            AddText(*text, scale);
            EndItem(kTextProgram);
        }
    }
    stats.uiItems = static_cast<int>(items.size());
    if (vertices.empty()) {
        return;
    }
    // Frames without vertices are not counted; BeforeDraws and the wait in BuildSpecialised go by
    // this number.
    ++drawnFrames;
    MergeShortRuns();
    if (glyphs.Upload()) {
        gl.Forget();  // it bound the glyph texture on whichever unit was active
    }
    gl.BindTexture(0, icons.Texture());
    gl.BindTexture(1, glyphs.Texture());
    gl.Enable(GL_BLEND, true);
    // This blend expects colours already multiplied by their alpha.
    gl.BlendFunc(GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
    gl.BindArrayBuffer(vertexBuffer);
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(vertices.size() * sizeof(Vertex)),
                 vertices.data(), GL_STREAM_DRAW);
    gl.Called();
    gl.BindVertexArray(vertexArray);
    // Uniform values belong to a program, so they are set after each switch. The atlas size is
    // read after the upload above.
    for (const Run& run : runs) {
        ShaderProgram& program = programs[static_cast<std::size_t>(run.program)];
        program.Use(gl);
        program.Set(gl, "uViewport", glm::vec2(drawable));
        program.Set(gl, "uIconAtlasSize", icons.Size());
        program.Set(gl, "uFontAtlasSize", glyphs.Size());
        program.Set(gl, "uOutlineColor", look.textOutlineColor);
        glDrawArrays(GL_TRIANGLES, static_cast<GLint>(run.first), static_cast<GLsizei>(run.count));
        gl.Called();
        stats.drawCalls += 1;
    }
    stats.triangles += static_cast<std::int64_t>(vertices.size() / 3);
}

}  // namespace host
