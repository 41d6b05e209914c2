#include "host/platform/gl/vignette_pass.h"

#include "host/platform/gl/render_shaders.h"

namespace host {

VignettePass::~VignettePass() {
    if (vertexArray) {
        glDeleteVertexArrays(1, &vertexArray);
    }
}

bool VignettePass::Init(std::string* error) {
    const ShaderSource& source = VignetteShaderSource();
    if (!program.Build(source.name, ShaderProgram::VersionLine(), source.vertex, source.fragment,
                       error)) {
        return false;
    }
    glGenVertexArrays(1, &vertexArray);
    return true;
}

void VignettePass::Draw(float strength, RenderStats& stats) {
    if (!(strength > 0.0f)) {
        return;
    }
    program.Use();
    glUniform1f(program.Uniform("uStrength"), strength);
    glEnable(GL_BLEND);
    glBlendFunc(GL_DST_COLOR, GL_ZERO);
    glBindVertexArray(vertexArray);
    glDrawArrays(GL_TRIANGLES, 0, 3);
    glBindVertexArray(0);
    stats.drawCalls += 1;
    stats.triangles += 1;
}

}  // namespace host
