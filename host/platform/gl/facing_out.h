#pragma once
// Host-internal. The stored normals say which side of a face is its outside, whatever order the
// builder put the corners in; winding every triangle to agree with them lets back faces be
// culled. Shared by the paths that copy meshes into buffers of their own.
#include <cstdint>
#include <glm/glm.hpp>
#include <utility>
#include <vector>

#include "host/render/meshes/mesh_data.h"

namespace host {

// Appends the mesh's triangles, each wound to face the way the normals of `vertices` (the
// mesh's own, or copies of them placed elsewhere) say, with `base` added to every index.
inline void AppendFacingOut(const MeshData& mesh, const MeshVertex* vertices, std::uint32_t base,
                            std::vector<std::uint32_t>& out) {
    const std::size_t count = mesh.indices.size() / 3 * 3;
    for (std::size_t i = 0; i < count; i += 3) {
        std::uint32_t a = mesh.indices[i], b = mesh.indices[i + 1], c = mesh.indices[i + 2];
        const glm::vec3 winding = glm::cross(vertices[b].position - vertices[a].position,
                                             vertices[c].position - vertices[a].position);
        if (glm::dot(winding, vertices[a].normal + vertices[b].normal + vertices[c].normal) <
            0.0f) {
            std::swap(b, c);
        }
        out.push_back(base + a);
        out.push_back(base + b);
        out.push_back(base + c);
    }
}

// Whether the mesh has a triangle and no index past its vertices (which would make the driver
// read out of bounds).
inline bool HasSafeTriangles(const MeshData& mesh) {
    const std::size_t count = mesh.indices.size() / 3 * 3;
    if (count == 0) {
        return false;
    }
    for (std::size_t i = 0; i < count; ++i) {
        if (mesh.indices[i] >= mesh.vertices.size()) {
            return false;
        }
    }
    return true;
}

}  // namespace host
