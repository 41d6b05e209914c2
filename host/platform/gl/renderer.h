#pragma once
#include <array>
#include <cstdint>
#include <filesystem>
#include <glm/glm.hpp>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "host/platform/gl/baked_icons.h"
#include "host/platform/gl/gl_state.h"
#include "host/platform/gl/render_look.h"
#include "host/platform/gl/render_stats.h"
#include "host/render/render_frame.h"

namespace host {

class DebugLinePass;
class Font;
class IconAtlas;
class MeshBatcher;
class ShadowPass;
class SparklePass;
class UiPass;

// Draws a RenderFrame with OpenGL 3.3 core on the current context: lit instanced meshes,
// contact shadows, sparkles, debug lines, then the UI on top. Create and use it while the
// window's context is current, and destroy it before the window.
class Renderer {
public:
    Renderer();
    ~Renderer();
    Renderer(const Renderer&) = delete;
    Renderer& operator=(const Renderer&) = delete;

    // Compiles the shaders and loads the UI font (empty: the system's DejaVu Sans); false with a
    // message naming what failed.
    bool Init(std::string* error, const std::filesystem::path& fontFile = {});
    // Init in pieces of a few milliseconds each (the font, then one pass's programs a step),
    // for a caller that hands its thread back between them: a browser page's start, where a
    // long task is a page that does not answer. Call with step 0, 1, ... while it says More.
    enum class InitProgress { More, Done, Failed };
    InitProgress InitStep(int step, std::string* error, const std::filesystem::path& fontFile = {});
    bool Ready() const { return ready; }

    // Into the default framebuffer; `pixelScale` turns the frame's UI window pixels into
    // drawable pixels. A zero-sized drawable (a minimised window) draws nothing.
    void Draw(const RenderFrame& frame, glm::ivec2 drawable, float pixelScale);
    const RenderStats& Stats() const { return stats; }
    // Counts the fragments each frame shades from now on (a GL query per frame, so off unless
    // asked for): RenderStats::fragmentsPerPixel.
    void MeasureFragments(bool on) { measureFragments = on; }
    // After GL drawing of someone else's (the developer overlay): the renderer sets every state
    // it needs afresh instead of trusting its copy.
    void ForgetGlState() { gl.Forget(); }
    // Whether the GL state the renderer thinks it left is the driver's (tests): false names the
    // first value that differs in `what`.
    bool GlStateAgrees(const char** what) const { return gl.Agrees(what); }
    // Only clears colour and depth, as every Draw begins: alone, the floor under every frame's
    // cost, for profiles. False when there is nothing to draw into.
    bool Clear(glm::ivec2 drawable, glm::vec3 color);
    // Waits until the GPU has finished the frame (benchmarks; never needed to present).
    void Finish() const;
    // Call once per presented frame, after the swap. A driver that never blocks (no vsync,
    // software rendering) would otherwise let frames pile up ahead of the GPU without bound,
    // each holding its buffers: this waits for the frame before the last one, so at most two
    // are ever in flight.
    void EndFrame();

    // The back buffer as the last Draw left it: call before the window swaps.
    std::vector<std::uint8_t> ReadPixels(glm::ivec2 drawable) const;  // RGBA, top row first
    bool SaveScreenshot(const std::filesystem::path& path, glm::ivec2 drawable,
                        std::string* error = nullptr) const;

    // An icon index for UiQuad::icon, rendering the mesh into the icon atlas the first time.
    // -1 for a null or empty mesh, or when the atlas is full (64 icons).
    int IconFor(const MeshData* mesh);
    // Gives these meshes their atlas cells in this order; each is drawn on first use, unless
    // `baked` holds what ReadBakedIcons read for the same meshes, which is then taken for all of
    // them. True when it was.
    bool PlaceIcons(const std::vector<const MeshData*>& meshes, BakedIcons baked = {});
    // The atlas BakeIcons wrote into `folder` for these meshes in the renderer's own look, or
    // nothing when there is none or it is stale. Processor work only: any thread may read it
    // while the context is being made.
    static BakedIcons ReadBakedIcons(const std::vector<const MeshData*>& meshes,
                                     const std::filesystem::path& folder);
    // Draws every placed icon and writes the atlas into `folder`; the file's path, or none.
    std::optional<std::filesystem::path> BakeIcons(const std::filesystem::path& folder);
    // The icon view of one mesh at `size` pixels square: straight RGBA, top row first.
    std::vector<std::uint8_t> Picture(const MeshData& mesh, int size);

    // A glyph is baked the first frame it shows (about 2 ms for large text); loading code can
    // bake the characters it knows are coming (digits, labels) here instead.
    void PrepareText(const std::string& characters, float pixelSize, float pixelScale = 1.0f);

    // The size in window pixels a UiText of this text and size takes.
    glm::vec2 MeasureText(const std::string& text, float pixelSize) const;

    const RenderLook& Look() const { return look; }
    void SetLook(const RenderLook& value) { look = value; }

    // Meshes are uploaded once and kept by address: call this before freeing or rebuilding one.
    void Forget(const MeshData* mesh);

    // "llvmpipe (LLVM 15...)" and the like, for logs.
    const std::string& DeviceName() const { return deviceName; }

private:
    void ClearTarget(glm::ivec2 drawable, glm::vec3 color);
    void BeginFragmentCount();
    void EndFragmentCount(glm::ivec2 drawable);

    bool ready = false;
    GlState gl;
    bool measureFragments = false;
    unsigned int fragmentQuery = 0;
    int samplesPerPixel = 1;
    std::array<void*, 2> frameFences{};  // GLsync of the last two frames, by frame parity
    std::size_t frameParity = 0;
    RenderLook look;
    RenderStats stats;
    std::string deviceName;
    // Declared before the passes, so it outlives the UI pass that lays text out with it.
    std::unique_ptr<Font> font;
    std::unique_ptr<MeshBatcher> meshes;
    std::unique_ptr<ShadowPass> shadows;
    std::unique_ptr<SparklePass> sparkles;
    std::unique_ptr<DebugLinePass> lines;
    std::unique_ptr<IconAtlas> icons;
    std::unique_ptr<UiPass> ui;
};

}  // namespace host
