#pragma once
// Host-internal (includes GL).
#include <string>

#include "host/platform/gl/gl_api.h"
#include "host/platform/gl/render_stats.h"
#include "host/platform/gl/shader_program.h"

namespace host {

// Darkens the screen's corners a little, which pulls the eye to the player in the middle.
class VignettePass {
public:
    VignettePass() = default;
    ~VignettePass();
    VignettePass(const VignettePass&) = delete;
    VignettePass& operator=(const VignettePass&) = delete;

    bool Init(std::string* error);
    void Draw(float strength, RenderStats& stats);

private:
    ShaderProgram program;
    GLuint vertexArray = 0;  // empty: the ring comes from gl_VertexID
};

}  // namespace host
