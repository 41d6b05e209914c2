#pragma once
#include <emscripten/html5.h>

#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "host/app/frame_loop.h"
#include "host/platform/web/web_haptics.h"
#include "host/platform/web/web_input.h"
#include "host/platform/web/web_startup.h"
#include "host/presentation/frame_builder.h"

namespace host {

class Engine;
class Renderer;
struct RenderStats;
class WebAudio;
class WebCanvas;

struct WebOptions {
    std::string camera;    // "overview" shows both halls from above
    bool profile = false;  // each frame waits for the GPU, so its time is the whole cost
};

// Runs the engine in the page, as the desktop's window runner does in a window: one frame of
// the frame loop per animation frame the browser asks for, input from the page, the scene and UI
// drawn on the canvas. A hidden tab, or the page holding the game, stops the game clock and its
// sound; it resumes without a jump.
// The browser, not this loop, paces the frames (to the
// display's rate) and presents them.
class WebRunner {
public:
    // Makes the WebGL2 context. nullptr and `error` when the browser cannot.
    static std::unique_ptr<WebRunner> Open(const std::filesystem::path& fontFile,
                                           std::string* error);
    // Makes the renderer (its shaders, the font) a piece a call, each in a task of its own
    // after Open: each is tens of milliseconds where the processor draws. Failed and `error`
    // when it cannot.
    WebStartup::Outcome OpenRendererStep(std::string* error);
    ~WebRunner();
    WebRunner(const WebRunner&) = delete;
    WebRunner& operator=(const WebRunner&) = delete;

    // Bakes the glyphs the first frame will show, a few texts a call (Again until done): the
    // loaded scene's labels as they read before the game starts, laid out on the page's
    // screen. Otherwise the first frame bakes them, tens of milliseconds where the processor
    // draws. Call after OpenRendererStep is done and the scene is loaded, before Start.
    WebStartup::Outcome BakeFirstText(Engine& target);

    // Starts the per-frame callback and returns at once; the engine must outlive the runner.
    void Start(Engine& engine, const WebOptions& options);

    // What a frame cost in this page (engine, frame building and drawing), in milliseconds.
    const std::vector<double>& FrameTimes() const { return frameTimes; }
    std::int64_t FramesDrawn() const { return framesDrawn; }
    // What the last frame cost the renderer; null before the renderer is made.
    const RenderStats* LastFrameStats() const;

private:
    WebRunner() = default;
    static void FrameCallback(void* self);
    static EM_BOOL OnVisibility(int type, const EmscriptenVisibilityChangeEvent* event, void* self);
    void Frame();
    // Draws a built frame and does what follows a picture (haptics, sounds, the counts);
    // `started` is when its callback began.
    void Present(const RenderFrame& frame, double started);
    void UpdateScreen();
    // Follows the page's hold on the game (its pause, its sideways-phone overlay): the clock
    // and the sound stop, the last picture stays. True while held.
    bool Hold(bool wanted);
    bool MakeRenderer(std::string* error);
    void Stop(const std::string& message);

    // Declared in this order so the renderer, which uses the canvas's context, goes first.
    std::unique_ptr<WebCanvas> canvas;
    std::unique_ptr<Renderer> renderer;
    std::unique_ptr<WebAudio> audio;
    WebInput input;
    WebHaptics haptics;
    Engine* engine = nullptr;
    std::optional<FrameLoop> loop;  // made with the engine, in Start
    WebOptions options;
    std::filesystem::path fontFile;
    FrameBuilder::Options view;
    double last = 0;  // ms, the page's clock
    std::vector<double> frameTimes;
    std::int64_t framesDrawn = 0;
    bool stopped = false;
    bool away = false;  // the tab was hidden (or the game held) since the last frame
    bool held = false;
    int rendererStep = 0;           // the next piece of the renderer's setup OpenRendererStep makes
    std::vector<UiText> firstText;  // what BakeFirstText has still to bake
    bool firstTextFound = false;
    std::optional<RenderFrame> heldFirstFrame;  // built, to be drawn in the next callback
};

}  // namespace host
