#pragma once
#include <glm/glm.hpp>

namespace host {

// The screen the UI is laid out on, in window pixels (origin top-left), and the part of it
// that no notch or rounded corner covers. On the desktop the safe area is the whole window.
struct ScreenInfo {
    glm::vec2 size{540, 960};
    glm::vec2 safeMin{0, 0};
    glm::vec2 safeMax{540, 960};
    float pixelScale = 1;  // drawable pixels per window pixel
};

}  // namespace host
