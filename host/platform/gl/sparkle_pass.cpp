/*
 * Filters a frame's sparkles down to those still alive, packs them as per-instance data and draws
 * them as quads turned towards the camera. Init fixes the attribute layout to match Instance, so a
 * change to that struct's fields must be matched there. The list of live sparkles is refilled by
 * each Draw and keeps its capacity between frames.
 */
#include "host/platform/gl/sparkle_pass.h"

#include <cmath>
#include <cstddef>

#include "host/platform/gl/render_shaders.h"

namespace host {
namespace {}  // namespace

bool SparklePass::Init(std::string* error) {
    const ShaderSource& source = SparkleShaderSource();
    if (!program.Build(source.name, ShaderProgram::VersionLine(), source.vertex, source.fragment,
                       error)) {
        return false;
    }
    // The layout below is recorded against whatever vertex array and buffer are bound, so Create
    // has to leave the quad's own bound.
    quad.Create();
    const GLsizei stride = sizeof(Instance);
    glEnableVertexAttribArray(1);
    glVertexAttribPointer(1, 3, GL_FLOAT, GL_FALSE, stride,
                          InstancedQuad::Offset(offsetof(Instance, position)));
    glEnableVertexAttribArray(2);
    glVertexAttribPointer(2, 4, GL_FLOAT, GL_FALSE, stride,
                          InstancedQuad::Offset(offsetof(Instance, color)));
    glEnableVertexAttribArray(3);
    glVertexAttribPointer(3, 3, GL_FLOAT, GL_FALSE, stride,
                          InstancedQuad::Offset(offsetof(Instance, life)));
    for (GLuint attribute = 1; attribute <= 3; ++attribute) {
        glVertexAttribDivisor(attribute, 1);
    }
    glBindVertexArray(0);
    return true;
}

void SparklePass::Draw(const std::vector<Sparkle>& sparkles, const glm::mat4& viewProjection,
                       const CameraView& camera, const RenderLook& look, glm::vec4 vignette,
                       RenderStats& stats) {
    live.clear();
    for (const Sparkle& sparkle : sparkles) {
        // Finished ones draw nothing; skipping them keeps stale effects from costing fill.
        if (!(sparkle.age < sparkle.lifetime) || sparkle.age < 0.0f) {
            continue;
        }
        live.push_back(
            {sparkle.position, sparkle.color,
             glm::vec3(sparkle.age, sparkle.lifetime, static_cast<float>(sparkle.kind))});
    }
    if (live.empty()) {
        return;
    }
    // Rotating by a quaternion that is not of unit length would distort the two axes, and with
    // them the quads' size and shape.
    const glm::quat rotation = glm::normalize(camera.rotation);
    const glm::vec3 right = rotation * glm::vec3(1, 0, 0);
    const glm::vec3 up = rotation * glm::vec3(0, 1, 0);
    program.Use(gl);
    program.Set(gl, "uViewProjection", viewProjection);
    program.Set(gl, "uCameraRight", right);
    program.Set(gl, "uCameraUp", up);
    program.Set(gl, "uSize", look.sparkleSize);
    program.Set(gl, "uVignette", vignette);
    gl.BindArrayBuffer(quad.InstanceBuffer());
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(live.size() * sizeof(Instance)),
                 live.data(), GL_STREAM_DRAW);
    gl.BindVertexArray(quad.VertexArray());
    glDrawArraysInstanced(GL_TRIANGLES, 0, 6, static_cast<GLsizei>(live.size()));
    // Stands for the two GL calls made directly above, the upload and the draw.
    gl.Called(2);
    stats.drawCalls += 1;
    // Six vertices make two triangles a sparkle, so 10 live ones add 20 triangles and a single
    // draw call.
    stats.triangles += static_cast<std::int64_t>(live.size()) * 2;
}

}  // namespace host
