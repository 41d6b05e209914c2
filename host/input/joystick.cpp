#include "host/input/joystick.h"

#include <algorithm>

#include "host/app/engine.h"
#include "host/input/input_module.h"

namespace host {

void Joystick::OnEnable() {
    GetEngine().Input().Register(*this);
}

void Joystick::OnDisable() {
    GetEngine().Input().Unregister(*this);
}

void Joystick::SetRaw(glm::vec2 raw) {
    raw = glm::clamp(raw, glm::vec2(-1), glm::vec2(1));
    const float length = glm::length(raw);
    if (length <= deadZone) {
        reading = glm::vec2(0);
        return;
    }
    // Rescaled past the dead zone so that a small push starts gently rather than jumping.
    const float scaled = std::min(1.0f, (length - deadZone) / (1.0f - deadZone));
    reading = raw / length * scaled;
    reading = glm::clamp(reading, glm::vec2(-1), glm::vec2(1));
}

}  // namespace host

LAPIDARY_REGISTER_COMPONENT(host::Joystick, "Joystick")
