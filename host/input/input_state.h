#pragma once
#include <glm/glm.hpp>

namespace host {

// What the player did since the last poll. The window fills it once per frame; edges
// ("pressed", "released", "resized") hold for that one frame only, the rest is current state.
struct InputState {
    struct Keys {
        bool w = false;
        bool a = false;
        bool s = false;
        bool d = false;
        bool up = false;
        bool down = false;
        bool left = false;
        bool right = false;
        bool escape = false;
        bool f1 = false;
        bool f11 = false;
        bool escapePressed = false;
        bool f1Pressed = false;
        bool f11Pressed = false;
    };

    // The left mouse button, or the first finger on a touch screen; a second finger is ignored
    // until the first one lifts.
    struct Pointer {
        bool down = false;
        bool pressed = false;      // went down this frame
        bool released = false;     // went up this frame (both may be set for a quick tap)
        glm::vec2 position{0.0f};  // window pixels, origin top-left
        bool touch = false;        // the pointer is (or last was) a finger
    };

    // The left stick as the device reports it, without a dead zone: x to the right, y up
    // (pushed away from the player is +1).
    struct Gamepad {
        bool connected = false;
        glm::vec2 leftStick{0.0f};
    };

    // Moving through a panel's buttons without a pointer: Tab and Shift+Tab or a gamepad's
    // d-pad move the focus, Enter, Space or the gamepad's A press the focused button, Escape,
    // Backspace or B go back. Escape or the gamepad's Start also open the game's menu while no
    // panel is up, so that every panel can be reached without a pointer. Edges, one frame each.
    struct Menu {
        bool next = false;
        bool previous = false;
        bool confirm = false;
        bool back = false;
        bool open = false;
    };

    struct Window {
        bool resized = false;  // the window or its drawable changed size this frame
        bool minimised = false;
        bool quitRequested = false;
    };

    Keys keys;
    Pointer pointer;
    Gamepad gamepad;
    Menu menu;
    Window window;
    // Set by the game while a panel is up.
    bool menuShown = false;

    // Clears the one-frame edges before a new poll; held state carries over.
    void BeginFrame() {
        keys.escapePressed = false;
        keys.f1Pressed = false;
        keys.f11Pressed = false;
        pointer.pressed = false;
        pointer.released = false;
        menu = Menu{};
        window.resized = false;
    }
};

}  // namespace host
