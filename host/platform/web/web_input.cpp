#include "host/platform/web/web_input.h"

#include <emscripten/emscripten.h>

#include <algorithm>
#include <cstring>

#include "host/platform/web/web_canvas.h"

namespace host {
namespace {

// These are Emscripten's special target values, not selector strings, so they must not be read as
// text.
const char* const kWindow = EMSCRIPTEN_EVENT_TARGET_WINDOW;
const char* const kDocument = EMSCRIPTEN_EVENT_TARGET_DOCUMENT;

// Mouse moves and releases are followed over the whole page, so a drag that leaves the canvas
// still ends; their client coordinates are turned into the canvas's own.
// clang-format off
EM_JS(void, lapidary_canvas_origin, (const char* selector, float* out), {
    const canvas = document.querySelector(UTF8ToString(selector));
    const rect = canvas ? canvas.getBoundingClientRect() : {left : 0, top : 0};
    HEAPF32[(out >> 2) + 0] = rect.left;
    HEAPF32[(out >> 2) + 1] = rect.top;
});
// clang-format on

glm::vec2 OnCanvas(const EmscriptenMouseEvent& event) {
    // Asked anew for each event, as layout or scrolling can move the canvas. A client x of 500
    // with the canvas's left edge at 400 gives 100; points left of or above the canvas come out
    // negative.
    float origin[2] = {0, 0};
    lapidary_canvas_origin(WebCanvas::kSelector, origin);
    return {static_cast<float>(event.clientX) - origin[0],
            static_cast<float>(event.clientY) - origin[1]};
}

// Returns the flag inside `keys` that a key drives, or null for a key the game does not use. The
// codes name physical positions, so the WASD cluster stays in place on other keyboard layouts.
bool* KeyFor(const char* code, InputState::Keys& keys) {
    struct Binding {
        const char* code;
        bool InputState::Keys::*key;
    };
    static constexpr Binding kBindings[] = {
        {"KeyW", &InputState::Keys::w},         {"KeyA", &InputState::Keys::a},
        {"KeyS", &InputState::Keys::s},         {"KeyD", &InputState::Keys::d},
        {"ArrowUp", &InputState::Keys::up},     {"ArrowDown", &InputState::Keys::down},
        {"ArrowLeft", &InputState::Keys::left}, {"ArrowRight", &InputState::Keys::right},
    };
    for (const Binding& binding : kBindings) {
        if (std::strcmp(code, binding.code) == 0) {
            return &(keys.*binding.key);
        }
    }
    return nullptr;
}

// Tab, Enter, Space, Escape and Backspace work the open panel (and no longer move the page's
// focus or scroll it), and Escape opens the settings while none is; a press counts once,
// however long the key is held.
bool MenuKey(const char* code, bool shift, bool pressed, InputState::Menu& menu) {
    bool* edge = nullptr;
    if (std::strcmp(code, "Tab") == 0) {
        edge = shift ? &menu.previous : &menu.next;
    } else if (std::strcmp(code, "Enter") == 0 || std::strcmp(code, "NumpadEnter") == 0 ||
               std::strcmp(code, "Space") == 0) {
        edge = &menu.confirm;
    } else if (std::strcmp(code, "Escape") == 0) {
        menu.open = menu.open || pressed;
        edge = &menu.back;
    } else if (std::strcmp(code, "Backspace") == 0) {
        edge = &menu.back;
    }
    if (edge == nullptr) {
        return false;
    }
    *edge = *edge || pressed;
    return true;
}

}  // namespace

// Every registration passes `this`, so the object must stay at its address while it lives. Touch
// and press listen on the canvas, so input that starts elsewhere on the page is not taken as a
// press.
WebInput::WebInput() {
    const char* canvas = WebCanvas::kSelector;
    emscripten_set_touchstart_callback(canvas, this, EM_TRUE, &WebInput::OnTouch);
    emscripten_set_touchmove_callback(canvas, this, EM_TRUE, &WebInput::OnTouch);
    emscripten_set_touchend_callback(canvas, this, EM_TRUE, &WebInput::OnTouch);
    emscripten_set_touchcancel_callback(canvas, this, EM_TRUE, &WebInput::OnTouch);
    emscripten_set_mousedown_callback(canvas, this, EM_TRUE, &WebInput::OnMouse);
    emscripten_set_mousemove_callback(kDocument, this, EM_TRUE, &WebInput::OnMouse);
    emscripten_set_mouseup_callback(kDocument, this, EM_TRUE, &WebInput::OnMouse);
    emscripten_set_keydown_callback(kWindow, this, EM_TRUE, &WebInput::OnKey);
    emscripten_set_keyup_callback(kWindow, this, EM_TRUE, &WebInput::OnKey);
    emscripten_set_blur_callback(kWindow, this, EM_TRUE, &WebInput::OnBlur);
    emscripten_set_resize_callback(kWindow, this, EM_TRUE, &WebInput::OnResize);
}

// Mirrors the constructor, target for target; a registration added there needs its removal here,
// or the browser would call into a destroyed object.
WebInput::~WebInput() {
    const char* canvas = WebCanvas::kSelector;
    emscripten_set_touchstart_callback(canvas, nullptr, EM_TRUE, nullptr);
    emscripten_set_touchmove_callback(canvas, nullptr, EM_TRUE, nullptr);
    emscripten_set_touchend_callback(canvas, nullptr, EM_TRUE, nullptr);
    emscripten_set_touchcancel_callback(canvas, nullptr, EM_TRUE, nullptr);
    emscripten_set_mousedown_callback(canvas, nullptr, EM_TRUE, nullptr);
    emscripten_set_mousemove_callback(kDocument, nullptr, EM_TRUE, nullptr);
    emscripten_set_mouseup_callback(kDocument, nullptr, EM_TRUE, nullptr);
    emscripten_set_keydown_callback(kWindow, nullptr, EM_TRUE, nullptr);
    emscripten_set_keyup_callback(kWindow, nullptr, EM_TRUE, nullptr);
    emscripten_set_blur_callback(kWindow, nullptr, EM_TRUE, nullptr);
    emscripten_set_resize_callback(kWindow, nullptr, EM_TRUE, nullptr);
}

// The order matters: the pad is sampled first to be part of this frame, and the edges are cleared
// only after the copy. A tap that begins and ends between two polls arrives as `pressed` and
// `released` together, with `down` false.
void WebInput::Poll(InputState& input) {
    ReadGamepad();
    // Replaces the caller's whole state, so nothing written there since the last poll survives.
    input = pending;
    pending.BeginFrame();
}

// Browsers have no gamepad events worth following: the pads are sampled once a frame, and
// the first one with a stick is the player's.
void WebInput::ReadGamepad() {
    InputState::Gamepad& pad = pending.gamepad;
    pad.connected = false;
    pad.leftStick = glm::vec2(0.0f);
    if (emscripten_sample_gamepad_data() != EMSCRIPTEN_RESULT_SUCCESS) {
        return;
    }
    const int count = emscripten_get_num_gamepads();
    for (int i = 0; i < count; ++i) {
        EmscriptenGamepadEvent state;
        if (emscripten_get_gamepad_status(i, &state) != EMSCRIPTEN_RESULT_SUCCESS ||
            !state.connected || state.numAxes < 2) {
            continue;
        }
        // The standard layout counts down as positive; the game counts away from the player as
        // up.
        const auto axis = [](double value) {
            return std::clamp(static_cast<float>(value), -1.0f, 1.0f);
        };
        pad.connected = true;
        pad.leftStick = {axis(state.axis[0]), -axis(state.axis[1])};
        // The standard layout's A, B, d-pad up, down, left, right, and Start.
        constexpr int kButtons[7] = {0, 1, 12, 13, 14, 15, 9};
        bool* edges[7] = {&pending.menu.confirm, &pending.menu.back,     &pending.menu.previous,
                          &pending.menu.next,    &pending.menu.previous, &pending.menu.next,
                          &pending.menu.open};
        for (std::size_t b = 0; b < padButtons.size(); ++b) {
            const bool down = kButtons[b] < state.numButtons && state.digitalButton[kButtons[b]];
            *edges[b] = *edges[b] || (down && !padButtons[b]);
            padButtons[b] = down;
        }
        // Start also steps back out of the panel it opened.
        pending.menu.back = pending.menu.back || pending.menu.open;
        return;
    }
}

// Shared by the blur callback and the runner when the tab is hidden; the gamepad is left alone
// because each poll samples it afresh.
void WebInput::ReleaseAll() {
    const bool wasDown = pending.pointer.down;
    pending.keys = InputState::Keys{};
    pending.pointer.down = false;
    // Reports a release only if the pointer was down, and keeps one that is still waiting to be
    // polled.
    pending.pointer.released = pending.pointer.released || wasDown;
    // Forgetting the finger makes Touch ignore its later moves and lets the next touch become the
    // pointer.
    fingerActive = false;
    fingerId = -1;
}

EM_BOOL WebInput::OnTouch(int type, const EmscriptenTouchEvent* event, void* self) {
    static_cast<WebInput*>(self)->Touch(type, *event);
    return EM_TRUE;  // no scroll, no zoom, no mouse echo of the touch
}

EM_BOOL WebInput::OnMouse(int type, const EmscriptenMouseEvent* event, void* self) {
    static_cast<WebInput*>(self)->Mouse(type, *event);
    // Presses on the canvas are the game's (no text selection, no drag of the image); moves and
    // releases elsewhere on the page stay the page's too.
    return type == EMSCRIPTEN_EVENT_MOUSEDOWN ? EM_TRUE : EM_FALSE;
}

EM_BOOL WebInput::OnKey(int type, const EmscriptenKeyboardEvent* event, void* self) {
    // Only keys the game uses are kept from the browser's default action.
    return static_cast<WebInput*>(self)->Key(type, *event) ? EM_TRUE : EM_FALSE;
}

EM_BOOL WebInput::OnBlur(int, const EmscriptenFocusEvent*, void* self) {
    static_cast<WebInput*>(self)->ReleaseAll();
    return EM_FALSE;
}

EM_BOOL WebInput::OnResize(int, const EmscriptenUiEvent*, void* self) {
    // Stays in `pending` until a poll delivers it; the runner's UpdateScreen then refreshes the
    // screen's measures even if the canvas kept its size.
    static_cast<WebInput*>(self)->pending.window.resized = true;
    return EM_FALSE;
}

void WebInput::Touch(int type, const EmscriptenTouchEvent& event) {
    InputState::Pointer& pointer = pending.pointer;
    for (int i = 0; i < event.numTouches; ++i) {
        const EmscriptenTouchPoint& touch = event.touches[i];
        // The event lists other touches too; only those that changed are news.
        if (!touch.isChanged) {
            continue;
        }
        // Judged afresh for each touch, so when two fingers land in one event the first listed
        // takes the pointer and the second is skipped. A held mouse button also keeps a finger
        // from taking over.
        const bool first = type == EMSCRIPTEN_EVENT_TOUCHSTART && !fingerActive && !pointer.down;
        if (!first && !(fingerActive && touch.identifier == fingerId)) {
            continue;
        }
        // A touch keeps its first target, so these stay the canvas's coordinates even when the
        // finger slides off it.
        pointer.position = {static_cast<float>(touch.targetX), static_cast<float>(touch.targetY)};
        pointer.touch = true;
        if (first) {
            fingerActive = true;
            fingerId = touch.identifier;
            pointer.down = true;
            pointer.pressed = true;
        } else if (type == EMSCRIPTEN_EVENT_TOUCHEND || type == EMSCRIPTEN_EVENT_TOUCHCANCEL) {
            // A cancelled touch ends like a lifted one. Fingers still on the screen are not
            // promoted; the pointer waits for a new touch to start.
            fingerActive = false;
            fingerId = -1;
            pointer.down = false;
            pointer.released = true;
        }
    }
}

void WebInput::Mouse(int type, const EmscriptenMouseEvent& event) {
    InputState::Pointer& pointer = pending.pointer;
    // While a finger leads, the mouse can neither move the pointer nor release it.
    if (fingerActive) {
        return;
    }
    // Moves count with or without a button held, so the position also follows a hovering mouse.
    if (type == EMSCRIPTEN_EVENT_MOUSEMOVE) {
        pointer.position = OnCanvas(event);
        return;
    }
    // Button 0 is the main one; the others change nothing.
    if (event.button != 0) {
        return;
    }
    pointer.position = OnCanvas(event);
    pointer.touch = false;
    const bool down = type == EMSCRIPTEN_EVENT_MOUSEDOWN;
    // Edges are set only when the state really changes. Releases come from the whole document, so
    // one whose press began outside the canvas finds `down` false and is not reported.
    if (down && !pointer.down) {
        pointer.pressed = true;
    } else if (!down && pointer.down) {
        pointer.released = true;
    }
    pointer.down = down;
}

bool WebInput::Key(int type, const EmscriptenKeyboardEvent& event) {
    if (MenuKey(event.code, event.shiftKey != 0, type == EMSCRIPTEN_EVENT_KEYDOWN && !event.repeat,
                pending.menu)) {
        return true;
    }
    bool* key = KeyFor(event.code, pending.keys);
    if (key == nullptr) {
        return false;  // the browser's own keys (reload, zoom, developer tools) stay its own
    }
    *key = type == EMSCRIPTEN_EVENT_KEYDOWN;
    return true;
}

}  // namespace host
