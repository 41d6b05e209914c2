#include "host/platform/web/web_runner.h"

#include <emscripten/emscripten.h>

#include <algorithm>

#include "host/app/engine.h"
#include "host/input/input_module.h"
#include "host/platform/gl/gl_api.h"
#include "host/platform/gl/renderer.h"
#include "host/platform/web/web_audio.h"
#include "host/platform/web/web_canvas.h"
#include "host/platform/window_runner.h"
#include "host/presentation/not_saving_banner.h"
#include "host/render/meshes/mesh_library.h"
#include "host/sound/sounds.h"
#include "host/store/key_value_store.h"
#include "host/view/camera.h"

namespace host {
namespace {

constexpr float kLongestFrame = 0.1f;  // a hitch never turns into a leap of the game clock
constexpr std::size_t kKeptFrameTimes = 600;
constexpr float kFrameBack = 1.0f / 60.0f;  // the first frame after the tab was hidden

// The page shows the message on its error line (and the console keeps it).
// clang-format off
EM_JS(void, lapidary_page_error, (const char* text), {
    const message = UTF8ToString(text);
    if (typeof Module.lapidaryError == "function") {
        Module.lapidaryError(message);
    } else {
        console.error(message);
    }
});
// clang-format on

// The page hides its loading line, and its clock says how long the first picture took.
// clang-format off
EM_JS(void, lapidary_page_first_frame, (), {
    if (typeof Module.lapidaryFirstFrame == "function") {
        Module.lapidaryFirstFrame();
    }
});
// clang-format on

// The page holds the game while it has the screen: paused for an ad break
// (`lapidary.setPaused`), or a phone turned sideways behind the "turn your phone" overlay.
// clang-format off
EM_JS(int, lapidary_page_holds, (), {
    return typeof Module.lapidaryHolds == "function" && Module.lapidaryHolds() ? 1 : 0;
});
// clang-format on

}  // namespace

std::unique_ptr<WebRunner> WebRunner::Open(const std::filesystem::path& fontFile,
                                           std::string* error) {
    std::unique_ptr<WebRunner> runner(new WebRunner());
    runner->canvas = WebCanvas::Create(error);
    if (!runner->canvas) {
        return nullptr;
    }
    runner->fontFile = fontFile;
    runner->audio = WebAudio::Open();  // none is no fault: the game plays on in silence
    return runner;
}

bool WebRunner::OpenRenderer(std::string* error) {
    return MakeRenderer(error);
}

bool WebRunner::MakeRenderer(std::string* error) {
    if (renderer) {
        // Its GL names belong to the lost context, and deleting them in the new one only earns
        // warnings: the old renderer is let go without its destructor (a context is rarely
        // lost more than once or twice in a page's life).
        static_cast<void>(renderer.release());
    }
    renderer = std::make_unique<Renderer>();
    std::string why;
    if (!renderer->Init(&why, fontFile)) {
        if (error) {
            *error = "cannot start the renderer: " + why;
        }
        return false;
    }
    renderer->PlaceIcons(MeshLibrary::All());
    return true;
}

WebRunner::~WebRunner() {
    if (engine != nullptr) {
        emscripten_cancel_main_loop();
        emscripten_set_visibilitychange_callback(nullptr, EM_TRUE, nullptr);
        engine->GetSounds().SetOutput(nullptr);
    }
}

void WebRunner::Start(Engine& target, const WebOptions& wanted) {
    engine = &target;
    options = wanted;
    if (options.camera == "overview") {
        view.cameraOverride = FrameBuilder::Overview(target);
        if (Camera* main = Camera::Main(target.GetScene())) {
            main->viewOverride = view.cameraOverride;
        }
    }
    target.GetSounds().SetOutput(audio.get());
    emscripten_set_visibilitychange_callback(this, EM_TRUE, &WebRunner::OnVisibility);
    last = emscripten_get_now();
    // 0 frames a second: on the browser's animation frames, which stop while the tab is hidden.
    emscripten_set_main_loop_arg(&WebRunner::FrameCallback, this, 0, EM_FALSE);
}

void WebRunner::FrameCallback(void* self) {
    static_cast<WebRunner*>(self)->Frame();
}

EM_BOOL WebRunner::OnVisibility(int, const EmscriptenVisibilityChangeEvent* event, void* self) {
    auto* runner = static_cast<WebRunner*>(self);
    const bool hidden = event->hidden != 0;
    if (runner->audio) {
        runner->audio->SetPaused(hidden || runner->held);
    }
    if (hidden) {
        runner->input.ReleaseAll();  // the finger lifts where this page cannot see it
        runner->away = true;
    }
    return EM_FALSE;
}

void WebRunner::UpdateScreen() {
    const bool resized = canvas->FitToPage();
    ScreenInfo& screen = engine->Screen();
    if (!resized && !engine->Input().State().window.resized && framesDrawn > 0) {
        return;
    }
    screen.size = canvas->Size();
    canvas->SafeArea(screen.safeMin, screen.safeMax);
    screen.pixelScale = canvas->PixelScale();
    engine->ScreenResized().Dispatch();
}

void WebRunner::Frame() {
    if (stopped) {
        return;
    }
    const double now = emscripten_get_now();
    float realDt = static_cast<float>((now - last) / 1000.0);
    last = now;
    if (canvas->Hidden()) {
        return;  // some browsers still ask for a frame or two as a tab goes
    }
    if (canvas->Lost()) {
        away = true;  // the game waits for its screen, as it does for a hidden tab
        return;
    }
    if (Hold(lapidary_page_holds() != 0)) {
        return;
    }
    std::string why;
    if (canvas->TakeRestored() && !MakeRenderer(&why)) {
        Stop(why);
        return;
    }
    // The time away is not game time. The first frame back may come before the page hears it is
    // visible again, so it is the frame, not the event, that takes the clock up again.
    if (away) {
        away = false;
        realDt = kFrameBack;
    }
    input.Poll(engine->Input().State());
    UpdateScreen();
    engine->Frame(std::clamp(realDt, 0.001f, kLongestFrame));
    if (engine->Failure()) {
        Stop(*engine->Failure());
        return;
    }
    if (const auto& exit = engine->PendingExit()) {
        Stop(exit->message.empty() ? "the game has ended" : exit->message);
        return;
    }
    RenderFrame frame = FrameBuilder::Build(
        *engine, view, [this](const MeshData* mesh) { return renderer->IconFor(mesh); });
    if (!engine->Store().Saving()) {
        AddNotSavingBanner(frame, engine->Screen());
    }
    renderer->Draw(frame, canvas->DrawableSize(), canvas->PixelScale());
    if (options.profile) {
        // WebGL's finish() returns at once; reading a pixel back waits for the GPU process.
        unsigned char pixel[4];
        glReadPixels(0, 0, 1, 1, GL_RGBA, GL_UNSIGNED_BYTE, pixel);
    }
    renderer->EndFrame();
    haptics.Update(engine->GetHaptics());
    if (audio && framesDrawn > 0) {
        audio->MakeNextSound();  // one a frame, after the first picture
    }
    if (frameTimes.size() >= kKeptFrameTimes) {
        frameTimes.erase(frameTimes.begin());
    }
    frameTimes.push_back(emscripten_get_now() - now);
    if (framesDrawn++ == 0) {
        lapidary_page_first_frame();
    }
}

bool WebRunner::Hold(bool wanted) {
    if (wanted != held) {
        held = wanted;
        if (audio) {
            audio->SetPaused(held || canvas->Hidden());
        }
        if (held) {
            input.ReleaseAll();  // a finger down when the pause came would steer on after it
        }
    }
    if (held) {
        away = true;  // as for a hidden tab: the pause is not game time
    }
    return held;
}

void WebRunner::Stop(const std::string& message) {
    stopped = true;
    emscripten_cancel_main_loop();
    lapidary_page_error(("lapidary: " + message).c_str());
}

const RenderStats* WebRunner::LastFrameStats() const {
    return renderer ? &renderer->Stats() : nullptr;
}

}  // namespace host
