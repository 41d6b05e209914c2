#pragma once
#include <glm/glm.hpp>

namespace host {

// The screen the UI is laid out on, in window pixels (origin top-left), and the part of it
// that no notch or rounded corner covers. On the desktop the safe area is the whole window
// unless insets are asked for (--safe-area), so that a phone's notch can be tried out there.
struct ScreenInfo {
    glm::vec2 size{540, 960};
    glm::vec2 safeMin{0, 0};
    glm::vec2 safeMax{540, 960};
    float pixelScale = 1;  // drawable pixels per window pixel

    // Insets in the order CSS gives them: top, right, bottom, left. Insets larger than the
    // screen leave an empty safe area in its middle rather than one turned inside out.
    void Fit(glm::vec2 screenSize, glm::vec4 insets) {
        size = screenSize;
        const glm::vec2 low = glm::max(glm::vec2(insets.w, insets.x), glm::vec2(0));
        const glm::vec2 high = screenSize - glm::max(glm::vec2(insets.y, insets.z), glm::vec2(0));
        for (int axis = 0; axis < 2; ++axis) {
            const bool empty = low[axis] > high[axis];
            const float middle = (low[axis] + high[axis]) * 0.5f;
            safeMin[axis] = empty ? middle : low[axis];
            safeMax[axis] = empty ? middle : high[axis];
        }
    }
};

}  // namespace host
