#pragma once
#include "host/scene/component.h"
#include "host/scene/field_codec.h"
#include "host/signals/event.h"

namespace host {

// A clickable element: a press that starts and ends on it raises `onClick`. While held it
// shows pressed (the renderer darkens and shrinks it a little).
class UiButton : public Component {
public:
    bool interactable = true;
    Event<> onClick;
    bool pressed = false;
    bool focused = false;  // the keyboard's or gamepad's choice in an open panel

    static void Describe(Fields<UiButton>& fields) {
        fields.Add("interactable", &UiButton::interactable);
    }
    // A click from the pointer, a script or a test.
    void Click() {
        if (interactable && IsActiveAndEnabled()) {
            onClick.Dispatch();
        }
    }
};

}  // namespace host
