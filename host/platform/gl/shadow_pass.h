#pragma once
// Host-internal (includes GL).
#include <cstdint>
#include <glm/glm.hpp>
#include <string>
#include <unordered_map>
#include <vector>

#include "host/platform/gl/gl_api.h"
#include "host/platform/gl/instanced_quad.h"
#include "host/platform/gl/render_look.h"
#include "host/platform/gl/render_stats.h"
#include "host/platform/gl/shader_program.h"
#include "host/render/render_frame.h"

namespace host {

// Soft round contact shadows: radial-gradient quads lying on the floor, all in one draw.
class ShadowPass {
public:
    // Footprints wider than this (floors, walls, whole rooms) cast no blob of their own.
    static constexpr float kMaxCasterRadius = 2.5f;

    struct Blob {
        glm::vec4 center;  // floor point, opacity
        glm::vec2 radii;   // along x and z
    };

    explicit ShadowPass(GlState& gl) : gl(gl) {}
    ShadowPass(const ShadowPass&) = delete;
    ShadowPass& operator=(const ShadowPass&) = delete;

    bool Init(std::string* error);
    // Builds this frame's blobs: explicit ones, then one per casting instance. Blobs on the same
    // spot (a carried stack, or a caster that also has an explicit blob) merge into one, so
    // shadows never pile up into black.
    const std::vector<Blob>& Collect(const RenderFrame& frame, const RenderLook& look);
    // `vignette` as MeshBatcher::Bind takes it.
    void Draw(const glm::mat4& viewProjection, const RenderLook& look, glm::vec4 vignette,
              RenderStats& stats);

private:
    void AddCaster(const MeshInstance& instance, const RenderLook& look);
    void Add(glm::vec3 floorPoint, glm::vec2 radii, float opacity);

    GlState& gl;
    ShaderProgram program;
    InstancedQuad quad;
    std::vector<Blob> blobs;
    std::unordered_map<std::uint64_t, std::size_t> blobAtCell;
};

}  // namespace host
