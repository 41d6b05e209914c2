/*
 * Uploads pairs of points and draws them as lines in one color with one draw call. Draw builds the
 * program and buffers on first use, then refills the same vertex buffer on every call. The
 * destructor deletes GL objects, so the context must still be current then.
 */
#include "host/platform/gl/debug_line_pass.h"

#include <cstdio>

#include "host/platform/gl/render_shaders.h"

namespace host {

DebugLinePass::~DebugLinePass() {
    if (vertexArray) {
        glDeleteVertexArrays(1, &vertexArray);
        glDeleteBuffers(1, &vertexBuffer);
    }
}

bool DebugLinePass::Build() {
    if (tried) {
        return vertexArray != 0;
    }
    // Set before building, so a failed program is reported once and not compiled again on later
    // draws.
    tried = true;
    const ShaderSource& source = LineShaderSource();
    std::string error;
    if (!program.Build(source.name, ShaderProgram::VersionLine(), source.vertex, source.fragment,
                       &error)) {
        std::fprintf(stderr, "lapidary: debug lines are off: %s\n", error.c_str());
        return false;
    }
    glGenVertexArrays(1, &vertexArray);
    gl.BindVertexArray(vertexArray);
    glGenBuffers(1, &vertexBuffer);
    gl.BindArrayBuffer(vertexBuffer);
    glEnableVertexAttribArray(0);
    // Records the buffer bound at this moment, so vertexBuffer has to be bound first.
    glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, sizeof(glm::vec3), nullptr);
    gl.Called(4);
    return true;
}

void DebugLinePass::Draw(const std::vector<glm::vec3>& points, glm::vec4 color,
                         const glm::mat4& viewProjection, RenderStats& stats) {
    // Five points give 4, two whole lines.
    const std::size_t count = points.size() / 2 * 2;
    if (count == 0 || !Build()) {
        return;
    }
    program.Use(gl);
    program.Set(gl, "uViewProjection", viewProjection);
    program.Set(gl, "uColor", color);
    gl.BindArrayBuffer(vertexBuffer);
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(count * sizeof(glm::vec3)), points.data(),
                 GL_STREAM_DRAW);
    gl.BindVertexArray(vertexArray);
    glDrawArrays(GL_LINES, 0, static_cast<GLsizei>(count));
    gl.Called(2);
    stats.drawCalls += 1;
}

}  // namespace host
