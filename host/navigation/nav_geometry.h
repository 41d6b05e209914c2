#pragma once
#include <cstdint>
#include <glm/glm.hpp>
#include <vector>

namespace host {

// Walkable floor given as a triangle list (three indices per triangle). Either winding counts;
// faces steeper than a walkable slope are ignored.
struct NavGeometry {
    std::vector<glm::vec3> vertices;
    std::vector<std::uint32_t> indices;
};

}  // namespace host
