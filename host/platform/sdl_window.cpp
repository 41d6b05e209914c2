/*
 * Opens an SDL window with an OpenGL 3.3 core context and turns SDL's events into the game's
 * InputState. Create picks a video driver, tries the context with and then without multisampling,
 * and returns a window or a message. After that PollEvents runs once a frame: it clears the
 * one-frame input, drains the queue through the event hook and HandleEvent, then reads the
 * gamepad. One pointer serves both mouse and touch, and fingerActive decides which of them owns
 * it. The remaining methods answer questions about sizes, the renderer and the display.
 */
#include "host/platform/sdl_window.h"

#include <cstdint>

#include <SDL2/SDL.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <initializer_list>
#include <string>
#include <system_error>

namespace host {
namespace {

SDL_Window* Sdl(void* window) {
    return static_cast<SDL_Window*>(window);
}

void SetContextAttributes(int samples) {
    // Attributes are global to SDL and apply to the next window created, so they are reset and set
    // in full before each attempt.
    SDL_GL_ResetAttributes();
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_CORE);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_FLAGS, SDL_GL_CONTEXT_FORWARD_COMPATIBLE_FLAG);
    SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
    SDL_GL_SetAttribute(SDL_GL_RED_SIZE, 8);
    SDL_GL_SetAttribute(SDL_GL_GREEN_SIZE, 8);
    SDL_GL_SetAttribute(SDL_GL_BLUE_SIZE, 8);
    SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 24);
    SDL_GL_SetAttribute(SDL_GL_STENCIL_SIZE, 8);
    SDL_GL_SetAttribute(SDL_GL_MULTISAMPLEBUFFERS, samples > 0 ? 1 : 0);
    SDL_GL_SetAttribute(SDL_GL_MULTISAMPLESAMPLES, samples);
}

float StickAxis(Sint16 raw) {
    // Dividing by 32767 takes the lowest raw value, -32768, just past -1, hence the clamp.
    return std::clamp(static_cast<float>(raw) / 32767.0f, -1.0f, 1.0f);
}

// The keys the game reads; everything else is left to the overlay or ignored.
void MenuKey(SDL_Scancode code, bool shift, InputState::Menu& menu) {
    // Flags are raised here and never lowered, so several keys in one poll add up.
    switch (code) {
        case SDL_SCANCODE_TAB:
            (shift ? menu.previous : menu.next) = true;
            break;
        case SDL_SCANCODE_RETURN:
        case SDL_SCANCODE_KP_ENTER:
        case SDL_SCANCODE_SPACE:
            menu.confirm = true;
            break;
        case SDL_SCANCODE_ESCAPE:
            // Escape raises both flags, and the reader picks the one that fits whether a menu is
            // showing.
            menu.open = true;
            menu.back = true;
            break;
        case SDL_SCANCODE_BACKSPACE:
            menu.back = true;
            break;
        default:
            break;
    }
}

void MenuButton(std::uint8_t button, InputState::Menu& menu) {
    switch (button) {
        case SDL_CONTROLLER_BUTTON_DPAD_DOWN:
        case SDL_CONTROLLER_BUTTON_DPAD_RIGHT:
            menu.next = true;
            break;
        case SDL_CONTROLLER_BUTTON_DPAD_UP:
        case SDL_CONTROLLER_BUTTON_DPAD_LEFT:
            menu.previous = true;
            break;
        case SDL_CONTROLLER_BUTTON_A:
            menu.confirm = true;
            break;
        case SDL_CONTROLLER_BUTTON_B:
            menu.back = true;
            break;
        case SDL_CONTROLLER_BUTTON_START:
            menu.open = true;
            menu.back = true;
            break;
        default:
            break;
    }
}

// The result points into the caller's keys, so one lookup serves both reading the old state and
// writing the new. It is null for a key the game does not track as held.
bool* KeyFor(SDL_Scancode code, InputState::Keys& keys) {
    switch (code) {
        case SDL_SCANCODE_W:
            return &keys.w;
        case SDL_SCANCODE_A:
            return &keys.a;
        case SDL_SCANCODE_S:
            return &keys.s;
        case SDL_SCANCODE_D:
            return &keys.d;
        case SDL_SCANCODE_UP:
            return &keys.up;
        case SDL_SCANCODE_DOWN:
            return &keys.down;
        case SDL_SCANCODE_LEFT:
            return &keys.left;
        case SDL_SCANCODE_RIGHT:
            return &keys.right;
        case SDL_SCANCODE_ESCAPE:
            return &keys.escape;
        case SDL_SCANCODE_F1:
            return &keys.f1;
        case SDL_SCANCODE_F11:
            return &keys.f11;
        default:
            return nullptr;
    }
}

// SDL falls back to its offscreen or dummy driver when no display answers, which opens a
// "window" nobody can see. Those drivers are for screenshots and tests, and only when named.
bool DrawsNowhere(const char* driver) {
    if (driver == nullptr) {
        return true;
    }
    if (std::strcmp(driver, "offscreen") != 0 && std::strcmp(driver, "dummy") != 0) {
        return false;
    }
    const char* asked = SDL_GetHint(SDL_HINT_VIDEODRIVER);  // also reads SDL_VIDEODRIVER
    // The hint can be a comma-separated list, so the driver is searched for within it:
    // "x11,offscreen" does name offscreen.
    return asked == nullptr || std::strstr(asked, driver) == nullptr;
}

// What SDL may try when nobody named a driver: the real ones. Wayland is left out when no
// compositor is announced, since probing for one then only prints a libwayland complaint.
std::string RealDrivers() {
    const char* wayland = std::getenv("WAYLAND_DISPLAY");
    std::string list;
    for (int i = 0; i < SDL_GetNumVideoDrivers(); ++i) {
        const std::string name = SDL_GetVideoDriver(i);
        if (name == "offscreen" || name == "dummy" || name == "evdev" ||
            (name == "wayland" && (wayland == nullptr || *wayland == '\0'))) {
            continue;
        }
        // The comma goes in front of each name but the first, giving the list form the driver hint
        // takes.
        list += (list.empty() ? "" : ",") + name;
    }
    return list;
}

// Releases reach the game even when the event hook claims them. Otherwise a key pressed in the
// game and let go over the overlay would stay held.
bool IsRelease(const SDL_Event& event) {
    return event.type == SDL_KEYUP || event.type == SDL_MOUSEBUTTONUP || event.type == SDL_FINGERUP;
}

}  // namespace

std::unique_ptr<SdlWindow> SdlWindow::Create(const std::string& title, int w, int h,
                                             std::string* error, int multisamples) {
    auto fail = [error](const std::string& message) -> std::unique_ptr<SdlWindow> {
        if (error) {
            *error = message;
        }
        return nullptr;
    };
    // Made before anything is initialised, so that on an early return its destructor undoes
    // whatever had been set up by then.
    std::unique_ptr<SdlWindow> result(new SdlWindow());
    // Only Windows reads this; elsewhere high-DPI comes from SDL_WINDOW_ALLOW_HIGHDPI alone.
    SDL_SetHint(SDL_HINT_WINDOWS_DPI_AWARENESS, "permonitorv2");
    // Has to be read before the hint is set below, or our own list would look like the user's
    // choice.
    const bool named = SDL_GetHint(SDL_HINT_VIDEODRIVER) != nullptr;
    const std::string drivers = named ? std::string() : RealDrivers();
    if (!drivers.empty()) {
        SDL_SetHint(SDL_HINT_VIDEODRIVER, drivers.c_str());
    }
    const int initialised = SDL_InitSubSystem(SDL_INIT_VIDEO);
    if (!drivers.empty()) {
        SDL_ResetHint(SDL_HINT_VIDEODRIVER);  // what the user asks for stays theirs to say
    }
    if (initialised != 0) {
        return fail("no display to open a window on");
    }
    // Recorded only after success, since the destructor quits exactly the subsystems listed here.
    result->subsystems |= SDL_INIT_VIDEO;
    if (DrawsNowhere(SDL_GetCurrentVideoDriver())) {
        return fail("no display to open a window on");
    }
    // Without gamepad support the game still plays with keys, mouse and touch.
    if (SDL_InitSubSystem(SDL_INIT_GAMECONTROLLER) == 0) {
        result->subsystems |= SDL_INIT_GAMECONTROLLER;
    }

    const int width = w > 0 ? w : kDefaultWidth;
    const int height = h > 0 ? h : kDefaultHeight;
    const Uint32 flags = SDL_WINDOW_OPENGL | SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI;
    std::string lastError;
    // A request for 4 samples tries 4 and then 0, and one for 99 tries 16 and then 0. The first
    // attempt that yields both a window and a context wins.
    for (const int samples : {std::clamp(multisamples, 0, 16), 0}) {
        SetContextAttributes(samples);
        SDL_Window* window = SDL_CreateWindow(title.c_str(), SDL_WINDOWPOS_CENTERED,
                                              SDL_WINDOWPOS_CENTERED, width, height, flags);
        if (!window) {
            lastError = std::string("cannot create a window: ") + SDL_GetError();
            continue;
        }
        SDL_GLContext context = SDL_GL_CreateContext(window);
        if (!context) {
            lastError = std::string("cannot create an OpenGL 3.3 core context: ") + SDL_GetError();
            // The sample count belongs to the window's pixel format, so the next attempt needs a
            // new window, not just a new context.
            SDL_DestroyWindow(window);
            continue;
        }
        result->window = window;
        result->context = context;
        // The driver may grant a different count from the one asked for, so the actual one is read
        // back.
        SDL_GL_GetAttribute(SDL_GL_MULTISAMPLESAMPLES, &result->samples);
        break;
    }
    if (!result->window) {
        return fail(lastError);
    }
    // Acts on the current context, which creating it has made ours. SDL returns 0 when the
    // interval is accepted.
    result->vsync = SDL_GL_SetSwapInterval(1) == 0;
    if (!result->vsync) {
        SDL_GL_SetSwapInterval(0);
    }
    result->OpenFirstGamepad();
    return result;
}

// Torn down in reverse order of creation: the context goes before its window, and the subsystems
// go last because the calls above need them.
SdlWindow::~SdlWindow() {
    if (gamepad) {
        SDL_GameControllerClose(static_cast<SDL_GameController*>(gamepad));
    }
    if (context) {
        SDL_GL_DeleteContext(static_cast<SDL_GLContext>(context));
    }
    if (window) {
        SDL_DestroyWindow(Sdl(window));
    }
    if (subsystems) {
        SDL_QuitSubSystem(subsystems);
    }
}

void SdlWindow::OpenFirstGamepad() {
    // Does nothing while a pad is open, so it can be called for each device that appears without
    // replacing the pad in use.
    if (gamepad || !(subsystems & SDL_INIT_GAMECONTROLLER)) {
        return;
    }
    for (int index = 0; index < SDL_NumJoysticks(); ++index) {
        if (!SDL_IsGameController(index)) {
            continue;
        }
        SDL_GameController* opened = SDL_GameControllerOpen(index);
        if (!opened) {
            continue;
        }
        gamepad = opened;
        // The index in the loop shifts as devices come and go. The instance id stays with the pad,
        // and removal events carry it.
        gamepadId = SDL_JoystickInstanceID(SDL_GameControllerGetJoystick(opened));
        return;
    }
}

void SdlWindow::PollEvents(InputState& input) {
    // One-frame input has to be cleared before any event is handled, or this poll's presses would
    // be lost.
    input.BeginFrame();
    // A minimised window draws nothing, so the caller's loop would spin flat out: wait a
    // little for the event that brings it back instead.
    if (Minimised()) {
        // With a null event SDL leaves what arrived in the queue, so the loop below still handles
        // it.
        SDL_WaitEventTimeout(nullptr, kMinimisedWaitMs);
    }
    SDL_Event event;
    while (SDL_PollEvent(&event)) {
        const bool taken = eventHook && eventHook(&event);
        if (taken && !IsRelease(event)) {
            continue;
        }
        HandleEvent(&event, input);
    }
    // Read after the events, so a pad plugged in or pulled out during this poll is already
    // accounted for.
    ReadGamepad(input);
    input.window.minimised = Minimised();
}

void SdlWindow::HandleEvent(const void* sdlEvent, InputState& input) {
    const SDL_Event& event = *static_cast<const SDL_Event*>(sdlEvent);
    InputState::Pointer& pointer = input.pointer;
    switch (event.type) {
        case SDL_QUIT:
            input.window.quitRequested = true;
            break;
        case SDL_KEYDOWN:
        case SDL_KEYUP: {
            // Menu flags skip key repeat, so holding Tab moves one step and not a stream of them.
            if (event.type == SDL_KEYDOWN && !event.key.repeat) {
                MenuKey(event.key.keysym.scancode, (event.key.keysym.mod & KMOD_SHIFT) != 0,
                        input.menu);
                // Escape opens the settings now, so quitting has its own key.
                if (event.key.keysym.scancode == SDL_SCANCODE_Q &&
                    (event.key.keysym.mod & KMOD_CTRL) != 0) {
                    input.window.quitRequested = true;
                }
            }
            bool* key = KeyFor(event.key.keysym.scancode, input.keys);
            if (!key) {
                break;
            }
            const bool down = event.type == SDL_KEYDOWN;
            // Must be worked out before the held state is overwritten below. It is true only when
            // the key goes from up to down.
            const bool edge = down && !event.key.repeat && !*key;
            *key = down;
            if (!edge) {
                break;
            }
            if (event.key.keysym.scancode == SDL_SCANCODE_F1) {
                input.keys.f1Pressed = true;
            } else if (event.key.keysym.scancode == SDL_SCANCODE_F11) {
                input.keys.f11Pressed = true;
                // Tied to the edge, so holding F11 does not flip the window back and forth.
                SetFullscreen(!fullscreen);
            } else if (event.key.keysym.scancode == SDL_SCANCODE_ESCAPE) {
                input.keys.escapePressed = true;
            }
            break;
        }
        case SDL_MOUSEBUTTONDOWN:
        case SDL_MOUSEBUTTONUP: {
            // Fingers arrive as their own events; their mouse echo would press twice.
            if (event.button.which == SDL_TOUCH_MOUSEID || event.button.button != SDL_BUTTON_LEFT ||
                fingerActive) {
                break;
            }
            const bool down = event.type == SDL_MOUSEBUTTONDOWN;
            pointer.position = {static_cast<float>(event.button.x),
                                static_cast<float>(event.button.y)};
            pointer.touch = false;
            // Pressed and released mark changes, while down is the state at the end of the poll. A
            // click that starts and ends within one poll leaves pressed and released true and down
            // false.
            if (down && !pointer.down) {
                pointer.pressed = true;
            } else if (!down && pointer.down) {
                pointer.released = true;
            }
            pointer.down = down;
            break;
        }
        case SDL_MOUSEMOTION:
            if (event.motion.which == SDL_TOUCH_MOUSEID || fingerActive) {
                break;
            }
            pointer.position = {static_cast<float>(event.motion.x),
                                static_cast<float>(event.motion.y)};
            break;
        case SDL_FINGERDOWN:
        case SDL_FINGERMOTION:
        case SDL_FINGERUP: {
            // The first finger takes the pointer if the mouse is not holding it. Until that finger
            // lifts, events from other fingers are ignored.
            const bool first = event.type == SDL_FINGERDOWN && !fingerActive && !pointer.down;
            if (!first && !(fingerActive && event.tfinger.fingerId == fingerId)) {
                break;
            }
            const glm::ivec2 size = WindowSize();
            // SDL gives finger positions as fractions of the window, the mouse in window units. In
            // a window 800 wide, 0.5 becomes 400, so both share one scale.
            pointer.position = {event.tfinger.x * static_cast<float>(size.x),
                                event.tfinger.y * static_cast<float>(size.y)};
            pointer.touch = true;
            if (first) {
                fingerActive = true;
                fingerId = event.tfinger.fingerId;
                pointer.down = true;
                pointer.pressed = true;
            } else if (event.type == SDL_FINGERUP) {
                fingerActive = false;
                pointer.down = false;
                pointer.released = true;
            }
            break;
        }
        case SDL_CONTROLLERBUTTONDOWN:
            MenuButton(event.cbutton.button, input.menu);
            break;
        case SDL_CONTROLLERDEVICEADDED:
            OpenFirstGamepad();
            break;
        case SDL_CONTROLLERDEVICEREMOVED:
            // For a removal, which is an instance id. Another pad being unplugged leaves ours
            // open.
            if (gamepad && event.cdevice.which == gamepadId) {
                SDL_GameControllerClose(static_cast<SDL_GameController*>(gamepad));
                gamepad = nullptr;
                gamepadId = -1;
                // Falls over to another connected pad if there is one.
                OpenFirstGamepad();
            }
            break;
        case SDL_WINDOWEVENT:
            switch (event.window.event) {
                // SDL sends SIZE_CHANGED for any change of size and RESIZED as well when the
                // change came from outside the program. Both raise the same flag, so getting the
                // two is harmless.
                case SDL_WINDOWEVENT_SIZE_CHANGED:
                case SDL_WINDOWEVENT_RESIZED:
                    input.window.resized = true;
                    break;
                case SDL_WINDOWEVENT_FOCUS_LOST:
                    ReleaseAll(input);
                    break;
                default:
                    break;
            }
            break;
        default:
            break;
    }
}

// Key-up and button-up events go to whichever window has focus, so anything held when ours
// loses it would otherwise stay held for good.
void SdlWindow::ReleaseAll(InputState& input) {
    // Taken before down is cleared, so a drag cut short still reports its release. A release
    // already seen in this poll is kept too.
    const bool wasDown = input.pointer.down;
    input.keys = InputState::Keys{};
    input.pointer.down = false;
    input.pointer.released = input.pointer.released || wasDown;
    // The finger's later events are ignored until a new touch begins.
    fingerActive = false;
}

void SdlWindow::ReadGamepad(InputState& input) {
    input.gamepad.connected = gamepad != nullptr;
    if (!gamepad) {
        // Without this the last tilt of an unplugged pad would go on steering.
        input.gamepad.leftStick = glm::vec2(0.0f);
        return;
    }
    auto* controller = static_cast<SDL_GameController*>(gamepad);
    const float x = StickAxis(SDL_GameControllerGetAxis(controller, SDL_CONTROLLER_AXIS_LEFTX));
    // The device counts down as positive; the game counts pushing away from the player as up.
    const float y = -StickAxis(SDL_GameControllerGetAxis(controller, SDL_CONTROLLER_AXIS_LEFTY));
    input.gamepad.leftStick = {x, y};
}

void SdlWindow::Swap() {
    SDL_GL_SwapWindow(Sdl(window));
}

glm::ivec2 SdlWindow::DrawableSize() const {
    int w = 0;
    int h = 0;
    SDL_GL_GetDrawableSize(Sdl(window), &w, &h);
    return {w, h};
}

glm::ivec2 SdlWindow::WindowSize() const {
    int w = 0;
    int h = 0;
    SDL_GetWindowSize(Sdl(window), &w, &h);
    return {w, h};
}

float SdlWindow::PixelScale() const {
    // Drawable pixels per window unit, taken from the widths: 1600 pixels across a window 800 wide
    // give 2. A width of zero on either side gives 1, so callers can divide by the result.
    const glm::ivec2 windowSize = WindowSize();
    if (windowSize.x <= 0) {
        return 1.0f;
    }
    const float scale = static_cast<float>(DrawableSize().x) / static_cast<float>(windowSize.x);
    return scale > 0.0f ? scale : 1.0f;
}

std::string SdlWindow::DeviceName() const {
    // Through SDL's loader, so the window needs no GL headers of its own.
    using GetString = const unsigned char* (*)(unsigned int);
    constexpr unsigned int kGlRenderer = 0x1F01;
    const auto getString = reinterpret_cast<GetString>(SDL_GL_GetProcAddress("glGetString"));
    // The name comes from the current GL context. A missing function or a null answer ends up as
    // an empty string.
    const unsigned char* name = getString ? getString(kGlRenderer) : nullptr;
    return name ? reinterpret_cast<const char*>(name) : "";
}

bool SdlWindow::SoftwareRenderingExpected() {
    // Values must match exactly: "1" counts, but "TRUE" does not.
    const auto named = [](const char* variable, std::initializer_list<const char*> values) {
        const char* value = std::getenv(variable);
        if (value == nullptr) {
            return false;
        }
        for (const char* wanted : values) {
            if (std::strcmp(value, wanted) == 0) {
                return true;
            }
        }
        return false;
    };
    // Static and free of GL calls, so the guess can be made before a window exists. Mesa's own
    // switches are checked first because they force software drawing even where a GPU is present.
    if (named("LIBGL_ALWAYS_SOFTWARE", {"1", "true", "yes"}) ||
        named("GALLIUM_DRIVER", {"llvmpipe", "softpipe", "swrast"})) {
        return true;
    }
#if defined(__linux__) && !defined(__EMSCRIPTEN__)
    // Every GPU driver on Linux draws through a device node: Mesa's and the proprietary ones
    // under /dev/dri, NVIDIA's own under /dev/nvidia*.
    std::error_code failed;
    for (const char* node : {"/dev/dri", "/dev/nvidia0", "/dev/nvidiactl"}) {
        // The error_code form does not throw; a path that cannot be examined counts as absent.
        if (std::filesystem::exists(node, failed)) {
            return false;
        }
    }
    return true;
#else
    // Elsewhere there is no such node to look for, so hardware is assumed.
    return false;
#endif
}

bool SdlWindow::SoftwareRendering() const {
    const std::string name = DeviceName();
    for (const char* software : {"llvmpipe", "softpipe", "swrast", "Software Rasterizer"}) {
        // Searched as a substring because the renderer string usually carries more than the
        // driver's name, such as its version. An empty name matches nothing and so counts as
        // hardware.
        if (name.find(software) != std::string::npos) {
            return true;
        }
    }
    return false;
}

int SdlWindow::RefreshRate() const {
    SDL_DisplayMode mode{};
    // SDL reports a rate of 0 when the display does not say, which is treated like a failed query.
    if (SDL_GetWindowDisplayMode(Sdl(window), &mode) != 0 || mode.refresh_rate <= 0) {
        return kUnknownRefreshRate;
    }
    return mode.refresh_rate;
}

bool SdlWindow::Minimised() const {
    const Uint32 flags = SDL_GetWindowFlags(Sdl(window));
    // A hidden window counts as minimised too, so PollEvents also waits while nothing is on show.
    return (flags & (SDL_WINDOW_MINIMIZED | SDL_WINDOW_HIDDEN)) != 0;
}

void SdlWindow::SetSize(int w, int h) {
    // A size that is not positive is ignored and the window keeps the one it has.
    if (w <= 0 || h <= 0) {
        return;
    }
    SDL_SetWindowSize(Sdl(window), w, h);
}

void SdlWindow::SetFullscreen(bool on) {
    // The desktop kind of fullscreen keeps the display's mode and stretches the window over it; 0
    // returns to a normal window. The flag changes only on success, so after a failure the next
    // F11 tries the same switch again.
    if (SDL_SetWindowFullscreen(Sdl(window), on ? SDL_WINDOW_FULLSCREEN_DESKTOP : 0) == 0) {
        fullscreen = on;
    }
}

}  // namespace host
