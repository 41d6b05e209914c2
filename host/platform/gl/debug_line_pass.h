#pragma once
// Host-internal (includes GL).
#include <glm/glm.hpp>
#include <string>
#include <vector>

#include "host/platform/gl/gl_api.h"
#include "host/platform/gl/render_stats.h"
#include "host/platform/gl/shader_program.h"

namespace host {

// Collider and navigation outlines, drawn over everything without depth so they show through.
// Its program is built the first time there are lines to draw: only the developer overlay asks
// for them, and each program built at start holds the first frame back on a software driver.
class DebugLinePass {
public:
    explicit DebugLinePass(GlState& gl) : gl(gl) {}
    ~DebugLinePass();
    DebugLinePass(const DebugLinePass&) = delete;
    DebugLinePass& operator=(const DebugLinePass&) = delete;

    // `points` holds pairs; an odd last point is ignored.
    void Draw(const std::vector<glm::vec3>& points, glm::vec4 color,
              const glm::mat4& viewProjection, RenderStats& stats);

private:
    bool Build();

    GlState& gl;
    bool tried = false;
    ShaderProgram program;
    GLuint vertexArray = 0;
    GLuint vertexBuffer = 0;
};

}  // namespace host
