#pragma once
#include <algorithm>
#include <cmath>
#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>
#include <vector>

#include "host/navigation/nav_geometry.h"
#include "host/navigation/nav_obstacle.h"

namespace host::navtest {

// Flat floor rectangle [x0, x1] x [z0, z1] at height y.
inline NavGeometry Floor(float x0, float z0, float x1, float z1, float y = 0) {
    NavGeometry floor;
    floor.vertices = {{x0, y, z0}, {x1, y, z0}, {x1, y, z1}, {x0, y, z1}};
    floor.indices = {0, 2, 1, 0, 3, 2};
    return floor;
}

// A station-sized box standing on the floor.
inline NavObstacle Box(float x, float z, float sizeX, float sizeZ, float yaw = 0,
                       float height = 1.6f) {
    return NavObstacle{{x, height * 0.5f, z}, {sizeX * 0.5f, height * 0.5f, sizeZ * 0.5f}, yaw};
}

inline glm::vec3 ToBox(const NavObstacle& box, glm::vec3 p) {
    return glm::inverse(glm::angleAxis(box.yaw, glm::vec3(0, 1, 0))) * (p - box.center);
}

inline bool Inside(const NavObstacle& box, glm::vec3 p) {
    const glm::vec3 local = ToBox(box, p);
    return std::abs(local.x) < box.halfExtents.x && std::abs(local.z) < box.halfExtents.z;
}

// On the floor plane; 0 inside.
inline float DistanceOutside(const NavObstacle& box, glm::vec3 p) {
    const glm::vec3 local = ToBox(box, p);
    const float dx = std::max(std::abs(local.x) - box.halfExtents.x, 0.0f);
    const float dz = std::max(std::abs(local.z) - box.halfExtents.z, 0.0f);
    return std::sqrt(dx * dx + dz * dz);
}

// A 24 x 30 hall (x 0..24, z 0..30) with rows of tables and a few turned boxes; the entrance is
// at its z = 0 side near x = 12.
inline std::vector<NavObstacle> HallBoxes(float offsetX = 0) {
    std::vector<NavObstacle> boxes;
    for (int row = 0; row < 4; ++row) {
        for (int column = 0; column < 4; ++column) {
            const float x = offsetX + 4.5f + column * 5.0f;
            const float z = 6.0f + row * 6.0f;
            boxes.push_back(Box(x, z, 1.6f, 0.9f, (row + column) % 3 == 0 ? 0.6f : 0.0f));
        }
    }
    for (int i = 0; i < 4; ++i) {
        boxes.push_back(Box(offsetX + 2.0f + i * 6.5f, 28.5f, 1.2f, 0.8f, 0.0f, 2.0f));
    }
    return boxes;
}

}  // namespace host::navtest
