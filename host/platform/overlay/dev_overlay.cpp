/*
 * Runs a Dear ImGui context on the window's GL context and receives the window's events through a
 * hook. Nothing happens until Init succeeds. NewFrame opens a frame only while the overlay is
 * visible, and Render closes it by drawing it or, if the overlay was hidden in between, by
 * discarding it; frameOpen keeps the two paired. ImGui's current context is global, so the methods
 * called from outside select this one before they use ImGui.
 */
#include "host/platform/overlay/dev_overlay.h"

#include <SDL2/SDL.h>
#include <imgui/backends/imgui_impl_opengl3.h>
#include <imgui/backends/imgui_impl_sdl.h>
#include <imgui/imgui.h>

#include <algorithm>
#include <cstdio>

#include "host/platform/sdl_window.h"

namespace host {
namespace {

// The header stores the context as void* and so needs no ImGui include; the cast back is kept
// here.
ImGuiContext* Context(void* context) {
    return static_cast<ImGuiContext*>(context);
}

bool IsPointerEvent(Uint32 type) {
    return type == SDL_MOUSEMOTION || type == SDL_MOUSEBUTTONDOWN || type == SDL_MOUSEBUTTONUP ||
           type == SDL_MOUSEWHEEL || type == SDL_FINGERDOWN || type == SDL_FINGERUP ||
           type == SDL_FINGERMOTION;
}

bool IsKeyboardEvent(Uint32 type) {
    return type == SDL_KEYDOWN || type == SDL_KEYUP || type == SDL_TEXTINPUT;
}

// The keys that drive the overlay and the window themselves are never kept from the game.
bool IsReservedKey(const SDL_Event& event) {
    // SDL_Event is a union, so the key member may be read only once the type is known to be a key
    // event.
    if (event.type != SDL_KEYDOWN && event.type != SDL_KEYUP) {
        return false;
    }
    const SDL_Scancode code = event.key.keysym.scancode;
    return code == SDL_SCANCODE_F1 || code == SDL_SCANCODE_F11 || code == SDL_SCANCODE_ESCAPE;
}

}  // namespace

DevOverlay::~DevOverlay() {
    if (!context) {
        return;
    }
    // The hook captures this object, so it is removed before anything is torn down, which requires
    // the window to be alive still.
    if (window) {
        window->SetEventHook(nullptr);
    }
    MakeCurrent();
    if (frameOpen) {
        ImGui::EndFrame();
    }
    // Both backends keep their state in the ImGui context, so they shut down before it is
    // destroyed.
    ImGui_ImplOpenGL3_Shutdown();
    ImGui_ImplSDL2_Shutdown();
    ImGui::DestroyContext(Context(context));
}

void DevOverlay::MakeCurrent() const {
    ImGui::SetCurrentContext(Context(context));
}

bool DevOverlay::Init(SdlWindow& target, std::string* error) {
    // A repeated call succeeds without doing anything, even if it names another window.
    if (context) {
        return true;
    }
    IMGUI_CHECKVERSION();
    ImGuiContext* created = ImGui::CreateContext();
    ImGui::SetCurrentContext(created);
    ImGuiIO& io = ImGui::GetIO();
    io.IniFilename = nullptr;  // no imgui.ini dropped into whatever directory the game runs in
    ImGui::StyleColorsDark();
    auto* sdlWindow = static_cast<SDL_Window*>(target.NativeWindow());
    if (!ImGui_ImplSDL2_InitForOpenGL(sdlWindow, target.NativeContext())) {
        ImGui::DestroyContext(created);
        if (error) {
            *error = "developer overlay: the SDL backend does not start";
        }
        return false;
    }
    if (!ImGui_ImplOpenGL3_Init("#version 330 core")) {
        ImGui_ImplSDL2_Shutdown();
        ImGui::DestroyContext(created);
        if (error) {
            *error = "developer overlay: the OpenGL backend does not start";
        }
        return false;
    }
    // Stored only once both backends have started, so a failed Init leaves the overlay inactive
    // and can be tried again.
    context = created;
    window = &target;
    window->SetEventHook([this](const void* event) { return HandleEvent(event); });
    return true;
}

bool DevOverlay::HandleEvent(const void* sdlEvent) {
    if (!context || !sdlEvent) {
        return false;
    }
    const SDL_Event& event = *static_cast<const SDL_Event*>(sdlEvent);
    MakeCurrent();
    // Fed even while hidden so ImGui never believes a key or button is still held.
    ImGui_ImplSDL2_ProcessEvent(&event);
    if (!visible || IsReservedKey(event)) {
        return false;
    }
    // ImGui updates these capture flags in NewFrame, so the answer reflects the latest frame, not
    // this event.
    const ImGuiIO& io = ImGui::GetIO();
    if (IsPointerEvent(event.type)) {
        return io.WantCaptureMouse;
    }
    if (IsKeyboardEvent(event.type)) {
        return io.WantCaptureKeyboard;
    }
    return false;
}

void DevOverlay::NewFrame() {
    // A second call before Render is ignored, because ImGui does not allow a frame to be opened
    // twice.
    if (!context || !visible || frameOpen) {
        return;
    }
    MakeCurrent();
    ImGui_ImplOpenGL3_NewFrame();
    ImGui_ImplSDL2_NewFrame();
    ImGui::NewFrame();
    frameOpen = true;
}

void DevOverlay::Render() {
    if (!frameOpen) {
        return;
    }
    MakeCurrent();
    frameOpen = false;
    // Hidden since NewFrame: the open frame must still be ended, but nothing is drawn. An overlay
    // shown in mid-frame first appears after the next NewFrame.
    if (!visible) {
        ImGui::EndFrame();
        return;
    }
    DrawFrameTimes();
    float top = 136.0f;
    for (const Panel& panel : panels) {
        // Applies only the first time a window appears, so a panel the user has moved stays where
        // it was put.
        ImGui::SetNextWindowPos(ImVec2(8, top), ImGuiCond_FirstUseEver);
        ImGui::SetNextWindowSize(ImVec2(320, 300), ImGuiCond_FirstUseEver);
        top += 24.0f;  // cascaded so every title bar stays in reach
        if (ImGui::Begin(panel.title.c_str())) {
            panel.draw();
        }
        // ImGui requires End after each Begin, even when Begin returns false for a collapsed
        // window.
        ImGui::End();
    }
    ImGui::Render();
    ImGui_ImplOpenGL3_RenderDrawData(ImGui::GetDrawData());
}

void DevOverlay::PushFrameTime(float ms) {
    // A ring of 240 samples: after slot 239 the next write goes to slot 0 and replaces the oldest.
    frameTimes[static_cast<std::size_t>(nextFrame)] = ms;
    nextFrame = (nextFrame + 1) % kFrameHistory;
    frameCount = std::min(frameCount + 1, kFrameHistory);
}

void DevOverlay::AddPanel(std::string title, std::function<void()> draw) {
    // Calling an empty std::function throws, so a panel without a callback is never stored.
    if (draw) {
        panels.push_back({std::move(title), std::move(draw)});
    }
}

void DevOverlay::DrawFrameTimes() {
    ImGui::SetNextWindowPos(ImVec2(8, 8), ImGuiCond_FirstUseEver);
    ImGui::SetNextWindowSize(ImVec2(300, 120), ImGuiCond_FirstUseEver);
    if (ImGui::Begin("Frame time")) {
        float total = 0.0f;
        float worst = 0.0f;
        // The filled slots are 0 to frameCount - 1 even after wrapping, and neither sum nor
        // maximum depends on their order.
        for (int i = 0; i < frameCount; ++i) {
            total += frameTimes[static_cast<std::size_t>(i)];
            worst = std::max(worst, frameTimes[static_cast<std::size_t>(i)]);
        }
        const float average = frameCount > 0 ? total / static_cast<float>(frameCount) : 0.0f;
        char caption[64];
        std::snprintf(caption, sizeof(caption), "avg %.2f ms  max %.2f ms", average, worst);
        // The oldest sample is at nextFrame once the ring has filled.
        const int offset = frameCount == kFrameHistory ? nextFrame : 0;
        // The top of the graph is at least 33.4 ms, so small jitter is not magnified; a slower
        // frame raises it.
        ImGui::PlotLines("##frames", frameTimes.data(), frameCount, offset, caption, 0.0f,
                         std::max(33.4f, worst), ImVec2(-1, 60));
        // Derived from the average: 20 ms shows 50 fps, and no samples show 0.
        ImGui::Text("%.0f fps", average > 0.0f ? 1000.0f / average : 0.0f);
    }
    ImGui::End();
}

}  // namespace host
