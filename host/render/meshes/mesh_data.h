#pragma once
#include <cstdint>
#include <vector>

#include <glm/glm.hpp>

namespace host {

// Flat shading: the three corners of a triangle share its face normal, so a vertex is never
// shared across faces that meet at an angle. Colours are display colours (0..1, alpha 1 for
// opaque); the renderer decides how to light them.
struct MeshVertex {
    glm::vec3 position;
    glm::vec3 normal;
    glm::vec4 color;
};

// Triangles in counter-clockwise order seen from outside. Units are metres, y up, the front
// faces +Z; a standing object has its lowest point at y = 0.
struct MeshData {
    std::vector<MeshVertex> vertices;
    std::vector<std::uint32_t> indices;
    glm::vec3 boundsMin{0.0f};
    glm::vec3 boundsMax{0.0f};
};

}  // namespace host
