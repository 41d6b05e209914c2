/*
 * Owns the vertex array and the two buffers behind a quad drawn once per instance; Create is meant
 * to run once, with the GL context current.
 */
#include "host/platform/gl/instanced_quad.h"

namespace host {

InstancedQuad::~InstancedQuad() {
    if (vertexArray) {
        glDeleteVertexArrays(1, &vertexArray);
    }
    if (cornerBuffer) {
        const GLuint buffers[] = {cornerBuffer, instanceBuffer};
        glDeleteBuffers(2, buffers);
    }
}

void InstancedQuad::Create() {
    // Both triangles run counter-clockwise and share the diagonal from (-1, -1) to (1, 1).
    const float corners[] = {-1, -1, 1, -1, 1, 1, -1, -1, 1, 1, -1, 1};
    glGenVertexArrays(1, &vertexArray);
    glBindVertexArray(vertexArray);
    glGenBuffers(1, &cornerBuffer);
    glBindBuffer(GL_ARRAY_BUFFER, cornerBuffer);
    glBufferData(GL_ARRAY_BUFFER, sizeof(corners), corners, GL_STATIC_DRAW);
    glEnableVertexAttribArray(0);
    glVertexAttribPointer(0, 2, GL_FLOAT, GL_FALSE, 0, nullptr);
    glGenBuffers(1, &instanceBuffer);
    glBindBuffer(GL_ARRAY_BUFFER, instanceBuffer);
}

}  // namespace host
