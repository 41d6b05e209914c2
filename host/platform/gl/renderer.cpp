/*
 * Owns the font, the icon atlas and the drawing passes, builds them step by step, and draws a
 * frame through them in a fixed order. The passes share one GlState, which tracks the GL state and
 * counts calls, so code that binds behind its back must be followed by its Forget. A frame goes
 * from opaque meshes to shadows, sparkles, debug lines and UI, then to overlay meshes on a fresh
 * depth buffer. Drawing, reading back and icon work do nothing, or return an empty result, until
 * the last setup step has set the ready flag.
 */
#include "host/platform/gl/renderer.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#include "host/platform/gl/debug_line_pass.h"
#include "host/platform/gl/font.h"
#include "host/platform/gl/gl_api.h"
#include "host/platform/gl/icon_atlas.h"
#include "host/platform/gl/mesh_batcher.h"
#include "host/platform/gl/png_file.h"
#include "host/platform/gl/shadow_pass.h"
#include "host/platform/gl/sparkle_pass.h"
#include "host/platform/gl/ui_pass.h"
#include "host/render/projection.h"

namespace host {
namespace {

// Where the vignette starts darkening: 0 in the middle of the screen, 1 at its corners.
constexpr float kVignetteStart = 0.45f;

// Both sides being at least 1 is also what lets Draw divide by them for the aspect and the
// vignette.
bool ValidDrawable(glm::ivec2 drawable) {
    // Far beyond any real screen; keeps a corrupt size from asking for gigabytes of pixels.
    constexpr int kLargest = 16384;
    return drawable.x > 0 && drawable.y > 0 && drawable.x <= kLargest && drawable.y <= kLargest;
}

}  // namespace

Renderer::Renderer() = default;

// The GL context must still be current here if a query or a fence was ever made. Those never made
// are skipped.
Renderer::~Renderer() {
    if (fragmentQuery) {
        glDeleteQueries(1, &fragmentQuery);
    }
    for (void* fence : frameFences) {
        if (fence) {
            glDeleteSync(static_cast<GLsync>(fence));
        }
    }
}

// Runs the same steps a caller could spread over several frames, stopping at the first Done or
// Failed.
bool Renderer::Init(std::string* error, const std::filesystem::path& fontFile) {
    InitProgress progress = InitProgress::More;
    for (int step = 0; progress == InitProgress::More; ++step) {
        progress = InitStep(step, error, fontFile);
    }
    return progress == InitProgress::Done;
}

// Steps must be taken in order from 0, since step 0 creates the objects the later ones call
// through. Steps 0 to 4 return More and step 5 returns Done; a higher number repeats Done once set
// up and fails otherwise.
Renderer::InitProgress Renderer::InitStep(int step, std::string* error,
                                          const std::filesystem::path& fontFile) {
    auto fail = [error](const std::string& why) {
        if (error) {
            *error = "renderer: " + why;
        }
        return InitProgress::Failed;
    };
    std::string why;
    // The passes in the order Init always built them, one a step.
    const auto pass = [&](auto& built) {
        if (!built->Init(&why)) {
            // A pass that failed halfway may have left its own objects bound, so the tracked state
            // can no longer be relied on.
            gl.Forget();
            return fail(why);
        }
        return InitProgress::More;
    };
    switch (step) {
        case 0: {
            // Without a current context glGetString returns null, so this is checked before
            // anything else touches GL.
            const auto* version = reinterpret_cast<const char*>(glGetString(GL_VERSION));
            if (!version) {
                return fail("no OpenGL context is current");
            }
            const auto* device = reinterpret_cast<const char*>(glGetString(GL_RENDERER));
            deviceName = device ? device : "unknown";
            font = Font::Load(
                fontFile.empty() ? std::filesystem::path(LAPIDARY_FONT_PATH) : fontFile, &why);
            if (!font) {
                return fail(why);
            }
            // Only constructed here; the GL work comes in the steps below. The order matters: the
            // atlas takes the mesh batcher and the UI pass takes the font, so both must exist
            // first.
            meshes = std::make_unique<MeshBatcher>(gl);
            shadows = std::make_unique<ShadowPass>(gl);
            sparkles = std::make_unique<SparklePass>(gl);
            lines = std::make_unique<DebugLinePass>(gl);
            icons = std::make_unique<IconAtlas>(*meshes, gl);
            ui = std::make_unique<UiPass>(*font, gl);
            return InitProgress::More;
        }
        case 1:
            return pass(meshes);
        case 2:
            return pass(shadows);
        case 3:
            return pass(sparkles);
        case 4:
            return pass(icons);
        case 5:
            if (pass(ui) == InitProgress::Failed) {
                return InitProgress::Failed;
            }
            break;
        default:
            return ready ? InitProgress::Done : fail("set up out of order");
    }
    gl.Forget();  // building the passes bound their own arrays and buffers
    GLint samples = 0;
    glGetIntegerv(GL_SAMPLES, &samples);
    // GL reports 0 samples for a target without multisampling; at least 1 keeps the fragment
    // average from dividing by zero.
    samplesPerPixel = std::max(1, samples);
    ready = true;
    return InitProgress::Done;
}

void Renderer::Draw(const RenderFrame& frame, glm::ivec2 drawable, float pixelScale) {
    // Carried over the reset so the last measured value stays readable through frames that measure
    // nothing.
    const double fragments = stats.fragmentsPerPixel;
    stats = RenderStats{};
    stats.fragmentsPerPixel = fragments;
    gl.StartFrame();
    if (!ready || !ValidDrawable(drawable)) {
        return;
    }
    ui->BeforeDraws();
    const float aspect = static_cast<float>(drawable.x) / static_cast<float>(drawable.y);
    const glm::mat4 viewProjection =
        ProjectionMatrix(frame.camera, aspect) * ViewMatrix(frame.camera);
    // Colour is cleared even where the floor covers the view: a phone's tiled GPU would
    // otherwise load each tile's last contents from memory, which costs more than the clear.
    ClearTarget(drawable, glm::vec3(frame.clearColor));
    BeginFragmentCount();
    gl.Enable(GL_CULL_FACE, false);  // the mesh pass culls its own back faces; quads have none
    // A negative strength would brighten the corners, so it is held at 0.
    const glm::vec4 vignette(std::max(look.vignette, 0.0f), kVignetteStart,
                             1.0f / static_cast<float>(drawable.x),
                             1.0f / static_cast<float>(drawable.y));

    gl.Enable(GL_DEPTH_TEST, true);
    gl.DepthFunc(GL_LEQUAL);
    gl.Enable(GL_BLEND, false);
    meshes->Bind(viewProjection, frame.camera.position, look, true, vignette);
    // The scene's list is the one drawn with merging; the overlay list below must not ask for it.
    meshes->Draw(frame.meshes, stats, true);
    // The batcher leaves culling on, which could drop the quads that follow.
    gl.Enable(GL_CULL_FACE, false);

    // Everything after the opaque meshes is tested against their depth but leaves it alone.
    gl.DepthMask(false);
    gl.Enable(GL_BLEND, true);
    gl.BlendFunc(GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
    gl.Enable(GL_POLYGON_OFFSET_FILL, true);
    // Pulls the shadows slightly towards the camera in depth, so that blobs lying in the floor's
    // own plane do not flicker against it.
    gl.PolygonOffset(-1.0f, -2.0f);
    shadows->Collect(frame, look);
    shadows->Draw(viewProjection, look, vignette, stats);
    gl.Enable(GL_POLYGON_OFFSET_FILL, false);

    // Purely additive, so sparkles need no sorting.
    gl.BlendFunc(GL_ONE, GL_ONE);
    sparkles->Draw(frame.sparkles, viewProjection, frame.camera, look, vignette, stats);

    // Lines and UI lie over the scene whatever its depth.
    gl.Enable(GL_DEPTH_TEST, false);
    gl.BlendFunc(GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
    lines->Draw(frame.debugLines, frame.debugColor, viewProjection, stats);

    ui->Draw(frame.ui, drawable, pixelScale, *icons, look, stats);

    gl.Enable(GL_BLEND, false);
    if (!frame.overlayMeshes.empty()) {
        // glClear obeys the depth mask, so writing must be back on before the clear. With the
        // scene's depth gone, overlay meshes hide only each other and appear over the UI; they are
        // drawn without fog or vignette.
        gl.DepthMask(true);
        glClear(GL_DEPTH_BUFFER_BIT);
        gl.Called();
        gl.Enable(GL_DEPTH_TEST, true);
        meshes->Bind(viewProjection, frame.camera.position, look, false);
        meshes->Draw(frame.overlayMeshes, stats);
        gl.Enable(GL_CULL_FACE, false);
        gl.Enable(GL_DEPTH_TEST, false);
    }
    EndFragmentCount(drawable);
    // Read last, so the calls of the fragment count are included.
    const GlState::Counts& counts = gl.FrameCounts();
    stats.glCalls = counts.calls;
    stats.stateCalls = counts.stateCalls;
    stats.stateCallsSaved = counts.stateSaved;
}

// The scissor and the write masks also limit glClear, so each is reset first; a leftover one would
// leave part of the window uncleared.
void Renderer::ClearTarget(glm::ivec2 drawable, glm::vec3 color) {
    gl.BindFramebuffer(0);
    gl.Viewport(glm::ivec4(0, 0, drawable.x, drawable.y));
    gl.Enable(GL_SCISSOR_TEST, false);
    gl.DepthMask(true);
    gl.ColorMask(true);
    gl.ClearColor(glm::vec4(color, 1.0f));
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    gl.Called();
}

// Unlike Draw, this also resets the measured fragments to -1. False means nothing was cleared.
bool Renderer::Clear(glm::ivec2 drawable, glm::vec3 color) {
    stats = RenderStats{};
    if (!ready || !ValidDrawable(drawable)) {
        return false;
    }
    ClearTarget(drawable, color);
    return true;
}

void Renderer::BeginFragmentCount() {
    // WebGL counts no samples, only whether any passed.
    if (!measureFragments || kGlesContext) {
        return;
    }
#ifndef __EMSCRIPTEN__
    // Made on the first measured frame, so a renderer that never measures has none to delete.
    if (!fragmentQuery) {
        glGenQueries(1, &fragmentQuery);
    }
    glBeginQuery(GL_SAMPLES_PASSED, fragmentQuery);
    gl.Called();
#endif
}

void Renderer::EndFragmentCount(glm::ivec2 drawable) {
    if (!measureFragments || kGlesContext || !fragmentQuery) {
        return;
    }
#ifndef __EMSCRIPTEN__
    glEndQuery(GL_SAMPLES_PASSED);
    // Read at once: measuring is for profiles, which wait for every frame anyway.
    GLuint64 samples = 0;
    glGetQueryObjectui64v(fragmentQuery, GL_QUERY_RESULT, &samples);
    gl.Called(2);
    const double pixels = static_cast<double>(drawable.x) * static_cast<double>(drawable.y);
    // Multisampling counts every sample, hence the second factor: 8,000,000 samples on 1000 by
    // 1000 pixels at 4 samples each give 2.0.
    stats.fragmentsPerPixel = static_cast<double>(samples) / (pixels * samplesPerPixel);
#else
    (void)drawable;
#endif
}

void Renderer::Finish() const {
    if (ready) {
        glFinish();
    }
}

std::vector<std::uint8_t> Renderer::Picture(const MeshData& mesh, int size) {
    if (!ready) {
        return {};
    }
    return icons->Picture(mesh, size, look);
}

void Renderer::EndFrame() {
    // WebGL never lets a page block on a fence, and the browser paces its frames itself.
    if (!ready || kGlesContext) {
        return;
    }
    // Two slots used in turn: the third call waits for the first call's fence, then stores its own
    // there. The CPU thus gets at most two frames ahead of the GPU.
    void*& slot = frameFences[frameParity];
    frameParity ^= 1;
    if (slot) {
        const auto fence = static_cast<GLsync>(slot);
        constexpr GLuint64 kSecond = 1000000000;
        // Flush on the first wait so the fence is sure to be reached; a second that passes
        // only means a slow driver, so keep waiting rather than queue more behind it.
        GLbitfield flags = GL_SYNC_FLUSH_COMMANDS_BIT;
        // Only a timeout repeats the wait; a failed wait ends the loop too, so an error cannot
        // hang it.
        while (glClientWaitSync(fence, flags, kSecond) == GL_TIMEOUT_EXPIRED) {
            flags = 0;
        }
        glDeleteSync(fence);
    }
    slot = glFenceSync(GL_SYNC_GPU_COMMANDS_COMPLETE, 0);
}

// Returns tightly packed RGBA, top row first, or an empty vector when not ready or the size is
// refused. Reads the window's framebuffer, so call it before the buffers are swapped.
std::vector<std::uint8_t> Renderer::ReadPixels(glm::ivec2 drawable) const {
    if (!ready || !ValidDrawable(drawable)) {
        return {};
    }
    const auto width = static_cast<std::size_t>(drawable.x);
    const auto height = static_cast<std::size_t>(drawable.y);
    std::vector<std::uint8_t> pixels(width * height * 4);
    glBindFramebuffer(GL_READ_FRAMEBUFFER, 0);
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glReadPixels(0, 0, drawable.x, drawable.y, GL_RGBA, GL_UNSIGNED_BYTE, pixels.data());
    // GL reads bottom row first; images (and the UI's coordinates) start at the top.
    const std::size_t row = width * 4;
    std::vector<std::uint8_t> swap(row);
    // Swaps rows from both ends inwards; with 5 rows, 0 trades with 4 and 1 with 3, and the middle
    // one stays.
    for (std::size_t y = 0; y < height / 2; ++y) {
        std::uint8_t* top = &pixels[y * row];
        std::uint8_t* bottom = &pixels[(height - 1 - y) * row];
        std::memcpy(swap.data(), top, row);
        std::memcpy(top, bottom, row);
        std::memcpy(bottom, swap.data(), row);
    }
    for (std::size_t i = 3; i < pixels.size(); i += 4) {
        pixels[i] = 255;  // the window is opaque whatever the blending left in alpha
    }
    return pixels;
}

bool Renderer::SaveScreenshot(const std::filesystem::path& path, glm::ivec2 drawable,
                              std::string* error) const {
    const std::vector<std::uint8_t> pixels = ReadPixels(drawable);
    if (pixels.empty()) {
        if (error) {
            *error = "screenshot " + path.string() + ": nothing to read (renderer not ready or " +
                     "empty drawable)";
        }
        return false;
    }
    return WritePng(path, drawable.x, drawable.y, pixels, error);
}

int Renderer::IconFor(const MeshData* mesh) {
    if (!ready) {
        return -1;
    }
    return icons->IconFor(mesh, look);
}

bool Renderer::PlaceIcons(const std::vector<const MeshData*>& list, BakedIcons baked) {
    if (!ready) {
        return false;
    }
    // The whole list is reserved, in its order, before any baked picture is taken, even when there
    // are none and the result is false.
    for (const MeshData* mesh : list) {
        icons->Reserve(mesh);
    }
    return !baked.cellEnds.empty() && icons->TakeBaked(std::move(baked));
}

BakedIcons Renderer::ReadBakedIcons(const std::vector<const MeshData*>& meshes,
                                    const std::filesystem::path& folder) {
    // Reads with the default look, while BakeIcons writes with the renderer's current one.
    return IconAtlas::ReadBaked(folder, meshes, RenderLook{});
}

std::optional<std::filesystem::path> Renderer::BakeIcons(const std::filesystem::path& folder) {
    if (!ready) {
        return std::nullopt;
    }
    return icons->Bake(folder, look);
}

void Renderer::PrepareText(const std::string& characters, float pixelSize, float pixelScale) {
    if (ready) {
        // Prepared at the size in drawable pixels: 16 at scale 2 becomes 32.
        ui->Prepare(characters, pixelSize * pixelScale);
    }
}

glm::vec2 Renderer::MeasureText(const std::string& text, float pixelSize) const {
    // Needs only the font, so measuring works from step 0 on, before the renderer is ready.
    return font ? font->Measure(text, pixelSize) : glm::vec2(0.0f);
}

void Renderer::Forget(const MeshData* mesh) {
    // Tests the batcher rather than the ready flag, so a mesh can be dropped during setup as well.
    if (meshes) {
        meshes->Forget(mesh);
    }
}

}  // namespace host
