#pragma once
#include <emscripten/html5.h>

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "host/platform/web/web_haptics.h"
#include "host/platform/web/web_input.h"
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

// Runs the engine in the page, as the desktop's window runner does in a window: one engine
// frame per animation frame the browser asks for, input from the page, the scene and UI drawn
// on the canvas. A hidden tab, or the page holding the game, stops the game clock and its
// sound; it resumes without a jump.
// The browser, not this loop, paces the frames (to the
// display's rate) and presents them.
class WebRunner {
public:
    // Makes the WebGL2 context. nullptr and `error` when the browser cannot.
    static std::unique_ptr<WebRunner> Open(const std::filesystem::path& fontFile,
                                           std::string* error);
    // Makes the renderer (its shaders, the font), in a task of its own after Open: each is tens
    // of milliseconds where the processor draws. False and `error` when it cannot.
    bool OpenRenderer(std::string* error);
    ~WebRunner();
    WebRunner(const WebRunner&) = delete;
    WebRunner& operator=(const WebRunner&) = delete;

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
    WebOptions options;
    std::filesystem::path fontFile;
    FrameBuilder::Options view;
    double last = 0;  // ms, the page's clock
    std::vector<double> frameTimes;
    std::int64_t framesDrawn = 0;
    bool stopped = false;
    bool away = false;  // the tab was hidden (or the game held) since the last frame
    bool held = false;
};

}  // namespace host
