/*
 * Clamps the point into each rectangle that counts and keeps the result that moved it least.
 */
#include "game/world/camera_follow_area.h"

#include <limits>

#include "host/scene/node.h"

bool CameraFollowArea::Counts() const {
    const host::Node* node = whileActive.Get();
    return node == nullptr || node->ActiveInHierarchy();
}

glm::vec2 CameraFollowArea::Clamp(const std::vector<CameraFollowArea>& areas, glm::vec2 point) {
    glm::vec2 best = point;
    float bestDistance = std::numeric_limits<float>::infinity();
    for (const CameraFollowArea& area : areas) {
        if (!area.Counts()) {
            continue;
        }
        // Sorting the corners per axis lets min and max be authored in either order.
        const glm::vec2 inside =
            glm::clamp(point, glm::min(area.min, area.max), glm::max(area.min, area.max));
        const glm::vec2 gap = inside - point;
        const float distance = glm::dot(gap, gap);
        // Squared distances suffice for comparing; on a tie the earlier area wins.
        if (distance < bestDistance) {
            bestDistance = distance;
            best = inside;
        }
    }
    return best;
}
