#include "host/platform/window_runner.h"

#include <algorithm>
#include <array>
#include <chrono>
#include <cstdio>
#include <future>
#include <thread>

#include "host/app/engine.h"
#include "host/app/exit_code.h"
#include "host/app/frame_loop.h"
#include "host/app/stop_signals.h"
#include "host/input/input_module.h"
#include "host/platform/frame_pacer.h"
#include "host/platform/gl/png_file.h"
#include "host/platform/gl/renderer.h"
#include "host/platform/overlay/dev_overlay.h"
#include "host/platform/overlay/scene_panel.h"
#include "host/platform/sdl_audio.h"
#include "host/platform/sdl_test_events.h"
#include "host/platform/sdl_window.h"
#include "host/presentation/desktop_icon.h"
#include "host/presentation/frame_builder.h"
#include "host/presentation/not_saving_banner.h"
#include "host/render/meshes/mesh_library.h"
#include "host/sound/sounds.h"
#include "host/store/key_value_store.h"
#include "host/view/camera.h"

namespace host {
namespace {

using Clock = std::chrono::steady_clock;

constexpr float longestFrame = 0.1f;  // a hitch never turns into a leap of the game clock
constexpr int kMultisamples = 4;      // where the GPU draws, smooth low-poly edges are cheap

double Median(std::vector<double> values) {
    if (values.empty()) {
        return 0;
    }
    std::sort(values.begin(), values.end());
    return values[values.size() / 2];
}

// "window 26.3, renderer 9.1, ...": named times in ms, for the --profile lines.
std::string NamedTimes(const std::vector<std::pair<const char*, double>>& times, int decimals) {
    std::string line;
    for (const auto& [name, ms] : times) {
        char part[64];
        std::snprintf(part, sizeof(part), "%s%s %.*f", line.empty() ? "" : ", ", name, decimals,
                      ms);
        line += part;
    }
    return line;
}

// The last frame's own counts: what a phone's driver would be asked for.
std::string FrameCounts(const RenderStats& stats) {
    char line[256];
    std::snprintf(line, sizeof(line),
                  "per frame: GL calls %d (state %d, %d more not made as already set), draws %d, "
                  "triangles %lld, fragments per pixel %.2f",
                  stats.glCalls, stats.stateCalls, stats.stateCallsSaved, stats.drawCalls,
                  static_cast<long long>(stats.triangles), stats.fragmentsPerPixel);
    return line;
}

double Percentile(std::vector<double> values, double share) {
    if (values.empty()) {
        return 0;
    }
    std::sort(values.begin(), values.end());
    return values[std::min(values.size() - 1, static_cast<std::size_t>(share * values.size()))];
}

void UpdateScreen(Engine& engine, const SdlWindow& window, glm::vec4 insets) {
    const glm::ivec2 size = window.WindowSize();
    ScreenInfo& screen = engine.Screen();
    const bool changed = screen.size != glm::vec2(size);
    screen.Fit(glm::vec2(size), insets);
    screen.pixelScale = window.PixelScale();
    if (changed) {
        engine.ScreenResized().Dispatch();
    }
}

// How long a clear and a swap alone take here: the floor under every frame's cost. Nothing
// else is drawn, not even the full-screen passes an empty scene would still have.
std::vector<double> MeasureEmptyFrames(SdlWindow& window, Renderer& renderer, int count) {
    std::vector<double> times;
    const glm::vec3 clearColor = glm::vec3(RenderFrame{}.clearColor);
    for (int i = 0; i < count; ++i) {
        const auto start = Clock::now();
        renderer.Clear(window.DrawableSize(), clearColor);
        window.Swap();
        renderer.Finish();  // llvmpipe draws on its own threads: wait for it to be honest
        times.push_back(std::chrono::duration<double, std::milli>(Clock::now() - start).count());
    }
    return times;
}

double Milliseconds(Clock::duration span) {
    return std::chrono::duration<double, std::milli>(span).count();
}

// What --profile gathers frame by frame: each frame's time, and the time of each of its phases
// (the update, the frame built, drawn, and shown), printed at the end with the start's steps.
struct FrameProfile {
    static constexpr std::array<const char*, 4> kPhases{"update", "frame built", "drawn", "shown"};
    bool on = false;
    std::vector<double> frameTimes;
    std::array<std::vector<double>, kPhases.size()> phaseTimes;
    std::array<Clock::time_point, kPhases.size() + 1> marks{};
    double firstFrameAfter = 0;  // ms from opening the window to the first frame shown

    void Mark(std::size_t mark) {
        if (on) {
            marks[mark] = Clock::now();
        }
    }

    // Returns the frame's time in ms.
    double FrameDone(Clock::time_point start, Clock::time_point end) {
        const double ms = Milliseconds(end - start);
        frameTimes.push_back(ms);
        if (on) {
            marks.front() = start;
            marks.back() = end;
            for (std::size_t phase = 0; phase < kPhases.size(); ++phase) {
                phaseTimes[phase].push_back(Milliseconds(marks[phase + 1] - marks[phase]));
            }
        }
        return ms;
    }

    void Print(SdlWindow& window, Renderer& renderer, Clock::time_point openedAt,
               const std::vector<std::pair<const char*, Clock::time_point>>& startSteps) const {
        const RenderStats stats = renderer.Stats();  // the scene's, before the empty frames
        const std::vector<double> empty = MeasureEmptyFrames(window, renderer, 120);
        const double scene = Median(frameTimes);
        const double floor = Median(empty);
        std::printf(
            "frames %zu: median %.3f ms, p99 %.3f ms; empty frame median %.3f ms (clear and swap); "
            "ratio %.2f; draw calls %d, triangles %lld, instances %d (%d outside the view) "
            "on %s; first frame %.1f ms after the window opened\n",
            frameTimes.size(), scene, Percentile(frameTimes, 0.99), floor,
            floor > 0 ? scene / floor : 0.0, stats.drawCalls,
            static_cast<long long>(stats.triangles), stats.instances, stats.culledInstances,
            renderer.DeviceName().c_str(), firstFrameAfter);
        std::vector<std::pair<const char*, double>> steps;
        auto since = openedAt;
        for (const auto& [step, done] : startSteps) {
            steps.emplace_back(step, Milliseconds(done - since));
            since = done;
        }
        std::printf("first frame in ms: %s\n", NamedTimes(steps, 1).c_str());
        // Where a frame's time goes: with a software driver "drawn" is the main thread's share
        // of the drawing and "shown" waits for its rasteriser threads.
        std::vector<std::pair<const char*, double>> phases;
        for (std::size_t phase = 0; phase < kPhases.size(); ++phase) {
            phases.emplace_back(kPhases[phase], Median(phaseTimes[phase]));
        }
        std::printf("frame medians in ms: %s\n", NamedTimes(phases, 3).c_str());
        std::printf("%s\n", FrameCounts(stats).c_str());
    }
};

// The engine outlives the window run: its sounds must let go of the device before it closes.
struct AudioAttachment {
    Sounds& sounds;
    AudioAttachment(Sounds& target, SoundOutput* output) : sounds(target) {
        sounds.SetOutput(output);
    }
    ~AudioAttachment() { sounds.SetOutput(nullptr); }
    AudioAttachment(const AudioAttachment&) = delete;
    AudioAttachment& operator=(const AudioAttachment&) = delete;
};

}  // namespace

std::unique_ptr<WindowRunner> WindowRunner::Open(const WindowOptions& options,
                                                 const std::filesystem::path& fontFile,
                                                 std::string* error) {
    std::unique_ptr<WindowRunner> runner(new WindowRunner());
    runner->openedAt = Clock::now();
    // On a processor-drawn context (a virtual display, a machine without GPU drivers)
    // multisampling more than doubles the cost of every frame, which is the difference between
    // keeping the display's rate and not. Screenshots keep their smooth edges: they wait. The
    // kind of context is guessed before the window opens, since opening a second one takes
    // tens of milliseconds of the start; a wrong guess is mended here.
    const bool smoothEdges = !options.screenshot.empty();
    const auto samplesFor = [smoothEdges](bool software) {
        return software && !smoothEdges ? 0 : kMultisamples;
    };
    const int guessed = samplesFor(SdlWindow::SoftwareRenderingExpected());
    runner->window =
        SdlWindow::Create("Lapidary", options.windowWidth, options.windowHeight, error, guessed);
    if (!runner->window) {
        return nullptr;
    }
    const int wanted = samplesFor(runner->window->SoftwareRendering());
    if (wanted != guessed) {
        runner->window.reset();
        runner->window =
            SdlWindow::Create("Lapidary", options.windowWidth, options.windowHeight, error, wanted);
        if (!runner->window) {
            return nullptr;
        }
    }
    runner->StartStepDone("window");
    // The library's meshes are all CPU work: they are built on another thread while this one
    // compiles the renderer's shaders, instead of after them.
    // So is reading the baked icon atlas made for them.
    auto libraryMeshes = std::async(std::launch::async, [folder = options.bakedIcons] {
        std::vector<const MeshData*> meshes = MeshLibrary::All();
        BakedIcons icons = Renderer::ReadBakedIcons(meshes, folder);
        return std::make_pair(std::move(meshes), std::move(icons));
    });
    runner->renderer = std::make_unique<Renderer>();
    std::string why;
    if (!runner->renderer->Init(&why, fontFile)) {
        if (error) {
            *error = "cannot start the renderer: " + why;
        }
        return nullptr;
    }
    // Icons are drawn into the atlas the first time the UI shows them (drawing every mesh's
    // up front held the first frame back by tens of milliseconds); their cells keep the
    // library's order whichever shows first.
    runner->StartStepDone("renderer");
    auto library = libraryMeshes.get();
    runner->renderer->PlaceIcons(library.first, std::move(library.second));
    runner->StartStepDone("icons placed");
    return runner;
}

WindowRunner::~WindowRunner() = default;

bool WindowRunner::BakeIcons(const std::filesystem::path& folder, std::string* error) {
    if (renderer->BakeIcons(folder)) {
        return true;
    }
    *error = "cannot write the icon atlas into " + folder.string();
    return false;
}

bool WindowRunner::WriteIcons(const std::filesystem::path& dir, std::string* error) {
    const MeshData* mesh = MeshLibrary::Find(DesktopIcon::kMesh);
    if (mesh == nullptr) {
        *error = std::string("no mesh called ") + DesktopIcon::kMesh;
        return false;
    }
    for (const int size : DesktopIcon::kSizes) {
        const int pieceSize = std::max(1, static_cast<int>(size * DesktopIcon::kPieceShare));
        const std::vector<std::uint8_t> icon =
            DesktopIcon::Compose(size, renderer->Picture(*mesh, pieceSize), pieceSize);
        const std::string name = std::to_string(size) + "x" + std::to_string(size);
        const std::filesystem::path folder = dir / name / "apps";
        std::error_code made;
        std::filesystem::create_directories(folder, made);
        if (icon.empty() || !WritePng(folder / "lapidary.png", size, size, icon, error)) {
            if (icon.empty()) {
                *error = "the " + name + " icon could not be rendered";
            }
            return false;
        }
    }
    return WriteWebIcons(*mesh, dir / "web", error);
}

bool WindowRunner::WriteWebIcons(const MeshData& mesh, const std::filesystem::path& folder,
                                 std::string* error) {
    std::error_code made;
    std::filesystem::create_directories(folder, made);
    for (const DesktopIcon::WebIcon& wanted : DesktopIcon::kWebIcons) {
        const float share =
            wanted.fullBleed ? DesktopIcon::kMaskablePieceShare : DesktopIcon::kPieceShare;
        const int pieceSize = std::max(1, static_cast<int>(wanted.size * share));
        const std::vector<std::uint8_t> icon = DesktopIcon::Compose(
            wanted.size, renderer->Picture(mesh, pieceSize), pieceSize, wanted.fullBleed);
        if (icon.empty()) {
            *error = std::string("the web icon ") + wanted.name + " could not be rendered";
            return false;
        }
        if (!WritePng(folder / wanted.name, wanted.size, wanted.size, icon, error)) {
            return false;
        }
    }
    return true;
}

int WindowRunner::Run(Engine& engine, const WindowOptions& options, FrameLoop& loop) {
    StartStepDone("engine and scene");
    std::string error;
    // No audio device is no fault: the game plays on in silence.
    const std::unique_ptr<SdlAudio> audio = SdlAudio::Open(nullptr);
    const AudioAttachment attachedAudio(engine.GetSounds(), audio.get());
    DevOverlay overlay;
    ScenePanel scenePanel;
    const bool overlayReady = overlay.Init(*window, &error);
    if (overlayReady) {
        overlay.AddPanel("Scene", [&] { scenePanel.Draw(engine); });
        window->SetEventHook(
            [&](const void* event) { return overlay.Visible() && overlay.HandleEvent(event); });
        overlay.SetVisible(options.overlay);
    }

    std::string unreadable;
    const std::unique_ptr<SdlTestEvents> testEvents = SdlTestEvents::FromEnvironment(&unreadable);
    if (!unreadable.empty()) {
        std::fprintf(stderr, "lapidary: %s\n", unreadable.c_str());
        return ExitCode::kBadInput;
    }
    StartStepDone("audio and overlay");
    FrameBuilder::Options view;
    if (options.camera == "overview") {
        view.cameraOverride = FrameBuilder::Overview(engine);
        if (Camera* main = Camera::Main(engine.GetScene())) {
            main->viewOverride = view.cameraOverride;
        }
    }
    // A picture is wanted as soon as it can be had; everything else shows at the display's
    // rate, sleeping out the rest of each frame instead of drawing frames nobody sees.
    const bool paced = options.screenshot.empty();
    // A hair faster than the display: where vsync holds each swap until the display is ready,
    // this schedule then always runs behind it and never sleeps a frame past its refresh (a
    // 59.94 Hz display may call itself 59).
    constexpr double kHeadroom = 1.02;
    const auto period = std::chrono::duration_cast<Clock::duration>(
        std::chrono::duration<double>(1.0 / (window->RefreshRate() * kHeadroom)));
    const auto lookup = [&](const MeshData* mesh) { return renderer->IconFor(mesh); };
    FrameProfile profile;
    profile.on = options.profile;
    renderer->MeasureFragments(options.profile);
    auto last = Clock::now();
    FramePacer pacer(period, last);
    int code = ExitCode::kDone;
    while (true) {
        InputState& input = engine.Input().State();
        if (testEvents) {
            testEvents->BeforePoll(*window);
        }
        window->PollEvents(input);
        if (input.window.quitRequested) {
            break;  // saves are written as progress is made; the store drains its queue on close
        }
        if (StopSignals::Received() != 0) {
            break;  // ended like a closed window: the saves and the report are still written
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
        UpdateScreen(engine, *window, options.safeArea);
        const auto frameStart = Clock::now();
        if (!loop.Frame(options.fixedTime ? 0 : std::clamp(realDt, 0.001f, longestFrame))) {
            loop.SayEnd();
            code = loop.Code();
            break;
        }
        const bool firstFrame = profile.frameTimes.empty();
        if (firstFrame) {
            StartStepDone("first update");
        }
        profile.Mark(1);
        view.debugShapes = overlay.Visible();
        RenderFrame frame = FrameBuilder::Build(engine, view, lookup);
        if (!engine.Store().Saving()) {
            AddNotSavingBanner(frame, engine.Screen());
        }
        if (firstFrame) {
            StartStepDone("frame built");
        }
        profile.Mark(2);
        renderer->Draw(frame, window->DrawableSize(), window->PixelScale());
        profile.Mark(3);
        if (firstFrame) {
            StartStepDone("drawn");
        }
        if (overlay.Visible()) {
            overlay.NewFrame();
            overlay.Render();
            renderer->ForgetGlState();
        }
        const bool lastFrame = loop.LastFrame();
        if (lastFrame && !options.screenshot.empty()) {
            if (!renderer->SaveScreenshot(options.screenshot, window->DrawableSize(), &error)) {
                std::fprintf(stderr, "lapidary: cannot save the screenshot: %s\n", error.c_str());
                code = ExitCode::kFailed;
            }
        }
        window->Swap();
        if (options.profile) {
            renderer->Finish();
        }
        renderer->EndFrame();
        const auto frameEnd = Clock::now();
        if (firstFrame) {
            StartStepDone("shown");
            profile.firstFrameAfter = Milliseconds(frameEnd - openedAt);
        }
        const double ms = profile.FrameDone(frameStart, frameEnd);
        overlay.PushFrameTime(static_cast<float>(ms));
        if (lastFrame) {
            break;
        }
        if (paced) {
            std::this_thread::sleep_until(pacer.Next(Clock::now()));
        }
    }
    if (options.profile) {
        profile.Print(*window, *renderer, openedAt, startSteps);
    }
    window->SetEventHook(nullptr);  // the overlay it calls is about to go
    return code;
}

}  // namespace host
