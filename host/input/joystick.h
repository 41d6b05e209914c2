#pragma once
#include <glm/glm.hpp>

#include "host/scene/component.h"
#include "host/scene/field_codec.h"

namespace host {

// The on-screen joystick: horizontal and vertical readings in -1..1. A floating stick (drag
// anywhere with the mouse or a finger), WASD/arrow keys and a gamepad's left stick all feed
// it; a scripted run sets the readings directly.
class Joystick : public Component {
public:
    float deadZone = 0.1f;
    float handleRange = 80;  // pixels from the press point to full deflection

    static void Describe(Fields<Joystick>& fields) {
        fields.Add("deadZone", &Joystick::deadZone);
        fields.Add("handleRange", &Joystick::handleRange);
    }

    float Horizontal() const { return reading.x; }
    float Vertical() const { return reading.y; }
    glm::vec2 Reading() const { return reading; }
    // Raw deflection in -1..1 per axis; the dead zone applies to its length.
    void SetRaw(glm::vec2 raw);

    void OnEnable() override;
    void OnDisable() override;

    // Where the floating stick is drawn while held (window pixels).
    bool held = false;
    glm::vec2 origin{0};
    glm::vec2 handle{0};

private:
    glm::vec2 reading{0};
};

}  // namespace host
