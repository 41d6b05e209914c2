/*
 * Turns a frame's pointer, keys and gamepad into button clicks and joystick readings.
 * BeforeUpdates handles a pending tap first, then the real pointer, and reads the stick last,
 * because a press that a button took must not start a drag. Every registered joystick is fed from
 * the same source, the first that applies of override, drag, keys and gamepad.
 */
#include "host/input/input_module.h"

#include <algorithm>

#include "host/app/engine.h"
#include "host/input/joystick.h"
#include "host/ui/ui_button.h"
#include "host/ui/ui_canvas.h"
#include "host/ui/ui_rect.h"

namespace host {

InputModule::InputModule(Engine& engine) : engine(engine) {}

void InputModule::Register(Joystick& joystick) {
    if (std::find(joysticks.begin(), joysticks.end(), &joystick) == joysticks.end()) {
        joysticks.push_back(&joystick);
    }
}

void InputModule::Unregister(Joystick& joystick) {
    joysticks.erase(std::remove(joysticks.begin(), joysticks.end(), &joystick), joysticks.end());
}

UiButton* InputModule::ButtonAt(glm::vec2 point) const {
    UiButton* best = nullptr;
    int bestOrder = 0;
    // Later elements draw over earlier ones, and higher canvases over lower ones.
    for (UiButton* button : engine.GetScene().FindComponents<UiButton>()) {
        const auto* rect = button->GetNode().GetComponent<UiRect>();
        if (!button->interactable || rect == nullptr ||
            !rect->ScreenRect(engine.Screen().size).Contains(point)) {
            continue;
        }
        const auto* canvas = button->GetNode().GetComponentInParent<UiCanvas>();
        const int order = canvas != nullptr ? canvas->sortOrder : 0;
        // A tie goes to the later button: with orders 0, 1, 1 the third wins.
        if (best == nullptr || order >= bestOrder) {
            best = button;
            bestOrder = order;
        }
    }
    return best;
}

void InputModule::HandleButtons(const InputState::Pointer& pointer) {
    if (pointer.pressed) {
        if (UiButton* button = ButtonAt(pointer.position)) {
            button->pressed = true;
            pressedButton = button;
        }
    }
    // Not an else: a quick tap has both edges in one frame and must still click.
    if (pointer.released) {
        if (UiButton* button = pressedButton.Get()) {
            button->pressed = false;
            // Sliding off the button before letting go cancels the click.
            if (ButtonAt(pointer.position) == button) {
                button->Click();
            }
        }
        pressedButton = nullptr;
    }
}

glm::vec2 InputModule::StickFromDevices() {
    const auto& pointer = state.pointer;
    if (pointer.pressed && !pressedButton) {
        dragging = true;
        dragOrigin = pointer.position;
    }
    // Also ends a drag begun just above when a quick tap leaves the pointer already up.
    if (!pointer.down) {
        dragging = false;
    }
    if (dragging) {
        return pointer.position - dragOrigin;  // in pixels, scaled by the joystick's range
    }
    return glm::vec2(0);
}

void InputModule::BeforeUpdates(float /*dt*/) {
    if (pendingTap) {
        InputState::Pointer tap;
        tap.pressed = true;
        tap.released = true;
        tap.position = *pendingTap;
        // Cleared before the click runs, so a tap requested by a click handler survives until the
        // next frame.
        pendingTap.reset();
        HandleButtons(tap);
    }
    HandleButtons(state.pointer);
    const glm::vec2 drag = StickFromDevices();
    const auto& keys = state.keys;
    const glm::vec2 fromKeys(static_cast<float>((keys.d || keys.right) - (keys.a || keys.left)),
                             static_cast<float>((keys.w || keys.up) - (keys.s || keys.down)));
    for (Joystick* joystick : joysticks) {
        joystick->held = dragging;
        joystick->origin = dragOrigin;
        glm::vec2 raw(0);
        // An override of zero still counts, holding the stick centred whatever the player does.
        if (override) {
            raw = *override;
        } else if (dragging) {
            glm::vec2 offset = drag;
            // At least one pixel, so a zero range cannot divide by zero below.
            const float range = std::max(1.0f, joystick->handleRange);
            if (glm::length(offset) > range) {
                offset = glm::normalize(offset) * range;
            }
            joystick->handle = dragOrigin + offset;
            // With a range of 80, a drag of (0, -160) is cut to (0, -80) and reads (0, 1).
            raw = glm::vec2(offset.x, -offset.y) / range;  // screen y grows downwards
        } else if (fromKeys != glm::vec2(0)) {
            // Two keys at once give (1, 1), shortened to about (0.71, 0.71) so diagonals are no
            // faster; opposite keys cancel and leave the gamepad its turn.
            raw = glm::length(fromKeys) > 1 ? glm::normalize(fromKeys) : fromKeys;
        } else if (state.gamepad.connected) {
            raw = state.gamepad.leftStick;
        }
        joystick->SetRaw(raw);
    }
}

}  // namespace host
