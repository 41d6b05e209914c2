/*
 * Opens the window, starts the renderer, sound and developer overlay, then loops until quit, a
 * failure or the requested last frame. Each pass polls events, updates the screen size, ticks the
 * script, runs one engine frame, builds and draws its RenderFrame, and swaps. That order lets the
 * script and the engine see the current input and window size. Timings gathered on the way feed
 * the profile printed at the end.
 */
#include "host/presentation/window_runner.h"

#include <algorithm>
#include <chrono>
#include <cstdio>

#include "host/app/command_line.h"
#include "host/app/engine.h"
#include "host/app/script_player.h"
#include "host/input/input_module.h"
#include "host/platform/sdl_audio.h"
#include "host/platform/sdl_window.h"
#include "host/presentation/frame_builder.h"
#include "host/presentation/scene_panel.h"
#include "host/render/dev_overlay.h"
#include "host/render/meshes/mesh_library.h"
#include "host/render/renderer.h"
#include "host/sound/sounds.h"
#include "host/view/camera.h"

namespace host {
namespace {

using Clock = std::chrono::steady_clock;

constexpr float longestFrame = 0.1f;  // a hitch never turns into a leap of the game clock
constexpr int exitNoDisplay = 1;

// Takes its list by value because it sorts it. With an even count the upper middle value is
// returned: 1, 2, 3, 4 gives 3. An empty list gives 0.
double Median(std::vector<double> values) {
    if (values.empty()) {
        return 0;
    }
    std::sort(values.begin(), values.end());
    return values[values.size() / 2];
}

double Percentile(std::vector<double> values, double share) {
    if (values.empty()) {
        return 0;
    }
    std::sort(values.begin(), values.end());
    // The index is cut down to a whole number: 150 values at 0.99 give 148.5, so index 148. The
    // cap matters for a share of 1, which would point one past the end.
    return values[std::min(values.size() - 1, static_cast<std::size_t>(share * values.size()))];
}

void UpdateScreen(Engine& engine, const SdlWindow& window) {
    const glm::ivec2 size = window.WindowSize();
    ScreenInfo& screen = engine.Screen();
    const bool changed = screen.size != glm::vec2(size);
    screen.size = glm::vec2(size);
    screen.safeMin = glm::vec2(0);
    screen.safeMax = screen.size;
    screen.pixelScale = window.PixelScale();
    // Listeners are told only after all the fields are set, so they read the new size and safe
    // area. A change of pixel scale alone sends no event.
    if (changed) {
        engine.ScreenResized().Dispatch();
    }
}

// How long clearing and swapping alone take here: the floor under every frame's cost.
std::vector<double> MeasureEmptyFrames(SdlWindow& window, Renderer& renderer, int count) {
    std::vector<double> times;
    RenderFrame empty;
    for (int i = 0; i < count; ++i) {
        const auto start = Clock::now();
        // The same Draw, Swap and Finish as a profiled frame goes through, so the two medians can
        // be compared as a ratio.
        renderer.Draw(empty, window.DrawableSize(), window.PixelScale());
        window.Swap();
        renderer.Finish();  // llvmpipe draws on its own threads: wait for it to be honest
        times.push_back(std::chrono::duration<double, std::milli>(Clock::now() - start).count());
    }
    return times;
}

// The engine outlives the window run: its sounds must let go of the device before it closes.
struct AudioAttachment {
    Sounds& sounds;
    AudioAttachment(Sounds& target, SoundOutput* output) : sounds(target) {
        sounds.SetOutput(output);
    }
    ~AudioAttachment() { sounds.SetOutput(nullptr); }
    // A copy would detach the output when it was destroyed, while the original was still in use.
    AudioAttachment(const AudioAttachment&) = delete;
    AudioAttachment& operator=(const AudioAttachment&) = delete;
};

}  // namespace

int WindowRunner::Run(Engine& engine, const CommandLine& options,
                      std::optional<ScriptPlayer>& script, std::vector<std::string>& errors) {
    std::string error;
    auto window = SdlWindow::Create("Lapidary", options.windowWidth, options.windowHeight, &error);
    if (window == nullptr) {
        std::fprintf(stderr,
                     "lapidary: cannot open a window: %s\n"
                     "  run with --headless, or with SDL_VIDEODRIVER=offscreen to draw without a "
                     "display\n",
                     error.c_str());
        return exitNoDisplay;
    }
    // Declared after the window, so it is destroyed before it. Init needs the window to have been
    // created already.
    Renderer renderer;
    if (!renderer.Init(&error)) {
        std::fprintf(stderr, "lapidary: cannot start the renderer: %s\n", error.c_str());
        return exitNoDisplay;
    }
    // Every library mesh gets its icon before the first frame, so the lookup below only has to
    // fetch an index.
    std::vector<const MeshData*> icons;
    for (const std::string& key : MeshLibrary::Keys()) {
        icons.push_back(MeshLibrary::Find(key));
    }
    renderer.BuildIcons(icons);
    // No audio device is no fault: the game plays on in silence.
    const std::unique_ptr<SdlAudio> audio = SdlAudio::Open(nullptr);
    // Declared after `audio`, so it is destroyed first. With no device the pointer is null and the
    // sounds simply get no output.
    const AudioAttachment attachedAudio(engine.GetSounds(), audio.get());

    DevOverlay overlay;
    ScenePanel scenePanel;
    // A failed start is not fatal: no panel or event hook is installed, and F1 does nothing.
    const bool overlayReady = overlay.Init(*window, &error);
    if (overlayReady) {
        overlay.AddPanel("Scene", [&] { scenePanel.Draw(engine); });
        // The test for visibility comes first, so a hidden overlay is never offered an event and
        // cannot swallow the game's input.
        window->SetEventHook(
            [&](const void* event) { return overlay.Visible() && overlay.HandleEvent(event); });
        overlay.SetVisible(options.overlay);
    }

    FrameBuilder::Options view;
    if (options.camera == "overview") {
        // Computed once and kept for the whole run. The main camera gets the same view, so it
        // agrees with what is drawn.
        view.cameraOverride = FrameBuilder::Overview(engine);
        if (Camera* main = Camera::Main(engine.GetScene())) {
            main->viewOverride = view.cameraOverride;
        }
    }
    // Screenshots and scripted runs repeat exactly: they run on the fixed frame time.
    const bool fixedTime = !options.screenshot.empty() || script.has_value();
    const auto lookup = [&](const MeshData* mesh) { return renderer.IconFor(mesh); };
    std::vector<double> frameTimes;
    auto last = Clock::now();
    int code = 0;
    while (true) {
        InputState& input = engine.Input().State();
        window->PollEvents(input);
        if (input.window.quitRequested) {
            break;
        }
        if (input.keys.f1Pressed && overlayReady) {
            overlay.Toggle();
        }
        const auto now = Clock::now();
        const float realDt = std::chrono::duration<float>(now - last).count();
        last = now;
        if (audio != nullptr) {
            audio->SetPaused(window->Minimised());  // a game put away is a silent one
        }
        if (window->Minimised()) {
            continue;  // the clock stands still; `last` keeps moving so nothing jumps on return
        }
        // Has to come before the script and the engine frame, which may both depend on the screen
        // size.
        UpdateScreen(engine, *window);
        if (script) {
            // Ticked before the engine frame, so what the script does takes effect in that same
            // frame.
            script->Tick(engine);
            if (script->Failed()) {
                errors = script->Errors();
                std::fprintf(stderr, "lapidary: %s\n", errors.back().c_str());
                // The exit code tells bad script input (2) from another script failure (1).
                code = script->FailedOnBadInput() ? 2 : 1;
                break;
            }
        }
        const auto frameStart = Clock::now();
        // A measured step is held between 0.001 and 0.1, so it is never the 0 that asks for the
        // fixed step. A stall of half a second advances the game by 0.1.
        engine.Frame(fixedTime ? 0 : std::clamp(realDt, 0.001f, longestFrame));
        if (engine.Failure()) {
            std::fprintf(stderr, "lapidary: %s\n", engine.Failure()->c_str());
            code = 2;
            break;
        }
        view.debugShapes = overlay.Visible();
        const RenderFrame frame = FrameBuilder::Build(engine, view, lookup);
        renderer.Draw(frame, window->DrawableSize(), window->PixelScale());
        if (overlay.Visible()) {
            overlay.NewFrame();
            overlay.Render();
        }
        // Any one condition ends the run. A finished script does so only when a screenshot is
        // wanted and no frame or time limit is set; otherwise the window stays open. The 1e-9
        // absorbs rounding in summed steps: ten steps of 0.1 add up to just under 1.
        const bool lastFrame =
            (options.frames && engine.FrameCount() >= *options.frames) ||
            (options.seconds && engine.Time().frameTime + 1e-9 >= *options.seconds) ||
            (script && script->Finished() && !options.frames && !options.seconds &&
             !options.screenshot.empty());
        if (lastFrame && !options.screenshot.empty()) {
            // Saved before the swap, because the back buffer's contents are undefined afterwards.
            // A failed save sets the exit code, but the frame is still finished.
            if (!renderer.SaveScreenshot(options.screenshot, window->DrawableSize(), &error)) {
                std::fprintf(stderr, "lapidary: cannot save the screenshot: %s\n", error.c_str());
                code = 1;
            }
        }
        window->Swap();
        // Waiting for the drawing to complete puts its cost into this frame's time; without
        // profiling, the wait would only slow the game.
        if (options.profile) {
            renderer.Finish();
        }
        const double ms =
            std::chrono::duration<double, std::milli>(Clock::now() - frameStart).count();
        frameTimes.push_back(ms);
        overlay.PushFrameTime(static_cast<float>(ms));
        if (lastFrame) {
            break;
        }
    }
    // This also runs after a failure or an early quit; with no frames recorded, the medians are 0.
    if (options.profile) {
        const RenderStats stats = renderer.Stats();  // the scene's, before the empty frames
        const std::vector<double> empty = MeasureEmptyFrames(*window, renderer, 120);
        const double scene = Median(frameTimes);
        const double floor = Median(empty);
        std::printf(
            "frames %zu: median %.3f ms, p99 %.3f ms; empty frame median %.3f ms; "
            "ratio %.2f; draw calls %d, triangles %lld on %s\n",
            frameTimes.size(), scene, Percentile(frameTimes, 0.99), floor,
            floor > 0 ? scene / floor : 0.0, stats.drawCalls,
            static_cast<long long>(stats.triangles), renderer.DeviceName().c_str());
    }
    return code;
}

}  // namespace host
