#pragma once
// Host-internal (includes GL).
#include <glm/glm.hpp>
#include <string>
#include <vector>

#include "host/platform/gl/gl_api.h"
#include "host/platform/gl/instanced_quad.h"
#include "host/platform/gl/render_look.h"
#include "host/platform/gl/render_stats.h"
#include "host/platform/gl/shader_program.h"
#include "host/render/render_frame.h"

namespace host {

// Camera-facing glints added onto the scene, all sparkles of a frame in one instanced draw.
class SparklePass {
public:
    explicit SparklePass(GlState& gl) : gl(gl) {}
    SparklePass(const SparklePass&) = delete;
    SparklePass& operator=(const SparklePass&) = delete;

    bool Init(std::string* error);
    void Draw(const std::vector<Sparkle>& sparkles, const glm::mat4& viewProjection,
              const CameraView& camera, const RenderLook& look, glm::vec4 vignette,
              RenderStats& stats);

private:
    struct Instance {
        glm::vec3 position;
        glm::vec4 color;
        glm::vec3 life;  // age, lifetime, kind
    };

    GlState& gl;
    ShaderProgram program;
    InstancedQuad quad;
    std::vector<Instance> live;
};

}  // namespace host
