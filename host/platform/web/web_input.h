#pragma once
#include <emscripten/html5.h>
#include <array>

#include "host/input/input_state.h"

namespace host {

// The page's touch, mouse, keyboard and gamepad, gathered between frames as the browser delivers
// them. The first finger down on the canvas is the pointer (the game floats its joystick under it)
// until it lifts; a second finger is ignored. The events the game takes are kept from the page,
// so a drag never scrolls or zooms it and the arrow keys never scroll.
class WebInput {
public:
    WebInput();
    ~WebInput();
    WebInput(const WebInput&) = delete;
    WebInput& operator=(const WebInput&) = delete;

    // Hands over what happened since the last poll; the one-frame edges start afresh.
    void Poll(InputState& input);
    // Lets go of everything held: the page lost focus or went to the background, and the
    // matching releases will go elsewhere.
    void ReleaseAll();

private:
    static EM_BOOL OnTouch(int type, const EmscriptenTouchEvent* event, void* self);
    static EM_BOOL OnMouse(int type, const EmscriptenMouseEvent* event, void* self);
    static EM_BOOL OnKey(int type, const EmscriptenKeyboardEvent* event, void* self);
    static EM_BOOL OnBlur(int type, const EmscriptenFocusEvent* event, void* self);
    static EM_BOOL OnResize(int type, const EmscriptenUiEvent* event, void* self);

    void Touch(int type, const EmscriptenTouchEvent& event);
    void Mouse(int type, const EmscriptenMouseEvent& event);
    bool Key(int type, const EmscriptenKeyboardEvent& event);
    void ReadGamepad();

    InputState pending;
    // The pad's menu buttons as last sampled (A, B, d-pad up, down, left, right): a press is
    // the sample that finds one down that was up.
    std::array<bool, 7> padButtons{};
    long fingerId = -1;
    bool fingerActive = false;
};

}  // namespace host
