#pragma once
#include <cmath>
#include <string>

#include <gtest/gtest.h>
#include <glm/glm.hpp>

#include "host/render/meshes/mesh_data.h"

namespace host::mesh_checks {

// What the renderer relies on for any mesh: whole triangles, indices in range, bounds that are
// the vertices' bounds and have volume, unit normals that agree with each triangle's winding
// (flat shading, outward faces), and colours a shader can use as they are.
inline void ExpectWellFormed(const MeshData& mesh, const std::string& label) {
    SCOPED_TRACE(label);
    ASSERT_FALSE(mesh.indices.empty());
    ASSERT_EQ(mesh.indices.size() % 3, 0u);
    glm::vec3 low(mesh.vertices.at(0).position);
    glm::vec3 high(low);
    for (const auto& vertex : mesh.vertices) {
        low = glm::min(low, vertex.position);
        high = glm::max(high, vertex.position);
        ASSERT_NEAR(glm::length(vertex.normal), 1.0f, 1e-4f);
        for (int c = 0; c < 4; ++c) {
            ASSERT_TRUE(vertex.color[c] >= 0.0f && vertex.color[c] <= 1.0f);
        }
        ASSERT_GT(vertex.color.a, 0.0f);
    }
    EXPECT_EQ(mesh.boundsMin, low);
    EXPECT_EQ(mesh.boundsMax, high);
    for (int axis = 0; axis < 3; ++axis) {
        EXPECT_GT(high[axis] - low[axis], 1e-3f) << "axis " << axis;
    }
    for (std::size_t i = 0; i < mesh.indices.size(); i += 3) {
        const std::uint32_t a = mesh.indices[i];
        const std::uint32_t b = mesh.indices[i + 1];
        const std::uint32_t c = mesh.indices[i + 2];
        ASSERT_LT(a, mesh.vertices.size());
        ASSERT_LT(b, mesh.vertices.size());
        ASSERT_LT(c, mesh.vertices.size());
        const glm::vec3 cross = glm::cross(mesh.vertices[b].position - mesh.vertices[a].position,
                                           mesh.vertices[c].position - mesh.vertices[a].position);
        const float area = glm::length(cross);
        ASSERT_GT(area, 0.0f) << "triangle " << i / 3;
        for (const std::uint32_t corner : {a, b, c}) {
            ASSERT_GT(glm::dot(cross / area, mesh.vertices[corner].normal), 0.999f)
                << "triangle " << i / 3;
        }
    }
}

// Twice: a closed surface encloses the same volume whatever point it is measured from.
inline double SignedVolume(const MeshData& mesh, const glm::vec3& origin = glm::vec3(0.0f)) {
    double volume = 0.0;
    for (std::size_t i = 0; i + 2 < mesh.indices.size(); i += 3) {
        const glm::dvec3 a(mesh.vertices[mesh.indices[i]].position - origin);
        const glm::dvec3 b(mesh.vertices[mesh.indices[i + 1]].position - origin);
        const glm::dvec3 c(mesh.vertices[mesh.indices[i + 2]].position - origin);
        volume += glm::dot(a, glm::cross(b, c)) / 6.0;
    }
    return volume;
}

}  // namespace host::mesh_checks
