#pragma once
// Host-internal (includes GL).
#include <array>
#include <cstdint>
#include <glm/glm.hpp>

#include "host/platform/gl/gl_api.h"

namespace host {

// The renderer's copy of the GL state it sets, so that a frame never asks the driver for a
// value it already has: on a phone each call costs the CPU time the frame is short of. Every
// call of a frame goes through here or is counted here, so the counts are the frame's own.
// Anything that changes GL state behind its back (another library's drawing, an atlas render)
// is followed by Forget().
class GlState {
public:
    struct Counts {
        int calls = 0;       // every GL call of the frame
        int stateCalls = 0;  // of which calls that set state
        int stateSaved = 0;  // state calls not made, the value being set already
    };

    // Nothing is known: the next call of each kind is made whatever it sets.
    void Forget();
    // Verifies the copy against the driver's state (tests; costly): false names the first
    // value that differs in `what`.
    bool Agrees(const char** what) const;

    void Enable(GLenum capability, bool on);
    void BlendFunc(GLenum source, GLenum destination);
    void DepthFunc(GLenum function);
    void DepthMask(bool on);
    void ColorMask(bool on);
    void FrontFace(GLenum winding);
    void PolygonOffset(float factor, float units);
    void UseProgram(GLuint program);
    void BindVertexArray(GLuint vertexArray);
    void BindArrayBuffer(GLuint buffer);
    // The UI's pictures and glyphs.
    static constexpr int kTextureUnits = 2;
    // Binds on texture unit `unit` (below kTextureUnits), choosing the unit only when needed.
    void BindTexture(int unit, GLuint texture);
    void BindFramebuffer(GLuint framebuffer);
    void Viewport(glm::ivec4 area);
    void ClearColor(glm::vec4 color);

    // A call that sets no cached state (a draw, an upload, a uniform, a clear).
    void Called(int count = 1) { counts.calls += count; }
    const Counts& FrameCounts() const { return counts; }
    void StartFrame() { counts = Counts{}; }

private:
    static constexpr int kCapabilities = 5;
    static int CapabilityIndex(GLenum capability);
    // True when the state call must be made (and counts it either way).
    bool Changes(bool differs);

    Counts counts;
    // -1: unknown (as every value after Forget), 0 off, 1 on
    std::array<std::int8_t, kCapabilities> enabled{-1, -1, -1, -1, -1};
    GLenum blendSource = 0, blendDestination = 0;
    GLenum depthFunction = 0;
    std::int8_t depthMask = -1;
    std::int8_t colorMask = -1;
    GLenum frontFace = 0;
    glm::vec2 polygonOffset{-1e30f};
    GLuint program = ~0u;
    GLuint vertexArray = ~0u;
    GLuint arrayBuffer = ~0u;
    int activeUnit = -1;
    std::array<GLuint, kTextureUnits> textures{~0u, ~0u};
    GLuint framebuffer = ~0u;
    glm::ivec4 viewport{-1};
    glm::vec4 clearColor{-1.0f};
};

}  // namespace host
