#include "host/platform/gl/vignette_pass.h"

#include "host/platform/gl/render_shaders.h"

namespace host {
namespace {

// Where the darkening starts, as the shader measures it: 0 in the middle, 1 at the corners.
constexpr float kStart = 0.45f;
constexpr int kSides = 16;  // as in the ring's vertex shader
// The ring's inner polygon, in screen units: its corners sit a little inside the circle where
// the darkening starts, so no pixel the shade would touch is left out.
constexpr float kInner = kStart / (2.0f * 0.7071f) * 0.995f;

}  // namespace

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
    glUniform1f(program.Uniform("uStart"), kStart);
    glUniform1f(program.Uniform("uInner"), kInner);
    glEnable(GL_BLEND);
    glBlendFunc(GL_DST_COLOR, GL_ZERO);
    glBindVertexArray(vertexArray);
    glDrawArrays(GL_TRIANGLES, 0, kSides * 6);
    glBindVertexArray(0);
    stats.drawCalls += 1;
    stats.triangles += kSides * 2;
}

}  // namespace host
