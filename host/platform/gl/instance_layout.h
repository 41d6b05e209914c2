#pragma once
// Host-internal (includes GL). Where the mesh programs find a vertex and an instance's place and
// tint, which every path that feeds them (instances, merged still things, figures) must agree on.
#include <cstddef>
#include <glm/glm.hpp>

#include "host/platform/gl/buffer_offset.h"
#include "host/platform/gl/gl_api.h"
#include "host/render/meshes/mesh_data.h"

namespace host {

constexpr GLuint kModelAttribute = 3;  // four columns: 3..6
constexpr GLuint kTintAttribute = 7;

// Points attributes 0..2 of the bound vertex array (position, normal, colour) at the bound array
// buffer of MeshVertex: three enables and three pointers.
inline void PointVertexAttributes() {
    const GLsizei stride = sizeof(MeshVertex);
    glEnableVertexAttribArray(0);
    glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, stride,
                          BufferOffset(offsetof(MeshVertex, position)));
    glEnableVertexAttribArray(1);
    glVertexAttribPointer(1, 3, GL_FLOAT, GL_FALSE, stride,
                          BufferOffset(offsetof(MeshVertex, normal)));
    glEnableVertexAttribArray(2);
    glVertexAttribPointer(2, 4, GL_FLOAT, GL_FALSE, stride,
                          BufferOffset(offsetof(MeshVertex, color)));
}

// A mirroring transform (a negative scale) turns every triangle's winding over on screen.
inline bool Mirrors(const glm::mat4& transform) {
    return glm::determinant(glm::mat3(transform)) < 0.0f;
}

}  // namespace host
