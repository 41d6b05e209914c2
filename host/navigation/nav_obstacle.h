#pragma once
#include <glm/glm.hpp>

namespace host {

// A box carved out of the walkable floor. yaw turns it about +y (radians, as
// glm::angleAxis(yaw, up) would). Floors under it, or less than an agent height below its
// bottom, are blocked; floors above its top are not.
struct NavObstacle {
    glm::vec3 center{0};
    glm::vec3 halfExtents{0.5f};
    float yaw = 0;
};

}  // namespace host
