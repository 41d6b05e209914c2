#pragma once
#include <cstdint>
#include <functional>
#include <glm/glm.hpp>
#include <memory>
#include <string>

#include "host/input/input_state.h"

namespace host {

// The game's window with its OpenGL 3.3 core context, and the source of InputState.
// Runs on a desktop, under xvfb, and with SDL_VIDEODRIVER=offscreen (no X server at all).
// Everything that uses the GL context must be destroyed before the window.
class SdlWindow {
public:
    static constexpr int kDefaultWidth = 540;
    static constexpr int kDefaultHeight = 960;
    static constexpr int kMinimisedWaitMs = 50;
    static constexpr int kUnknownRefreshRate = 60;

    // Sizes of zero or less take the portrait default. Returns nullptr and fills `error` when
    // there is no display or no usable GL context. The offscreen and dummy drivers count as no
    // display unless SDL_VIDEODRIVER names them. Multisampling smooths the low-poly edges;
    // a driver that refuses it gets a plain buffer (0 asks for none: software rendering pays
    // for every sample).
    static std::unique_ptr<SdlWindow> Create(const std::string& title, int w, int h,
                                             std::string* error, int multisamples = 4);
    ~SdlWindow();
    SdlWindow(const SdlWindow&) = delete;
    SdlWindow& operator=(const SdlWindow&) = delete;

    // Reads every pending event into `input` (clearing last frame's edges first). F11 also
    // toggles desktop fullscreen here, so callers must not toggle it again on f11Pressed.
    // While minimised it first waits up to kMinimisedWaitMs for an event, so a game loop that
    // skips drawing then does not spin.
    void PollEvents(InputState& input);
    void Swap();

    glm::ivec2 DrawableSize() const;
    glm::ivec2 WindowSize() const;
    // Drawable pixels per window pixel (2 on a retina screen, 1 on most others).
    float PixelScale() const;
    bool Minimised() const;
    // The refresh rate of the display the window is on, in Hz (kUnknownRefreshRate when the
    // display does not say).
    int RefreshRate() const;
    void SetSize(int w, int h);
    void SetFullscreen(bool on);
    bool Fullscreen() const { return fullscreen; }
    bool VsyncEnabled() const { return vsync; }
    int MultisampleCount() const { return samples; }
    // What draws: GL_RENDERER of the context ("llvmpipe (LLVM 15.0.6, 256 bits)", ...).
    std::string DeviceName() const;
    // A rasteriser on the CPU (llvmpipe, softpipe, swrast): every pixel, and every sample of
    // it, costs processor time.
    bool SoftwareRendering() const;
    // A guess made before any window exists, so that the first one can already be the right
    // kind: true where only a processor can draw (Mesa told to, or a Linux machine with no
    // graphics device node). A wrong guess costs a second window, never a wrong picture.
    static bool SoftwareRenderingExpected();

    // Sees every raw SDL event first (pass it a `const SDL_Event*`); returning true keeps the
    // event from the game. Releases (button, key, finger up) always reach the game as well,
    // so nothing stays held when an overlay takes the press.
    using EventHook = std::function<bool(const void* sdlEvent)>;
    void SetEventHook(EventHook hook) { eventHook = std::move(hook); }

    // For host code that talks to SDL directly (the developer overlay): SDL_Window* and
    // SDL_GLContext.
    void* NativeWindow() const { return window; }
    void* NativeContext() const { return context; }

private:
    SdlWindow() = default;
    void HandleEvent(const void* sdlEvent, InputState& input);
    void OpenFirstGamepad();
    void ReleaseAll(InputState& input);
    void ReadGamepad(InputState& input);

    void* window = nullptr;
    void* context = nullptr;
    void* gamepad = nullptr;
    std::int32_t gamepadId = -1;
    std::int64_t fingerId = -1;
    bool fingerActive = false;
    std::uint32_t subsystems = 0;
    bool fullscreen = false;
    bool vsync = false;
    int samples = 0;
    EventHook eventHook;
};

}  // namespace host
