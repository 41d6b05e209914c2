/*
 * Turns a frame's shadow requests and casting meshes into a list of floor blobs, then draws the
 * list as instanced quads. Collect must run before Draw in each frame, because Draw takes whatever
 * list the last Collect left. Both sources end in Add, which merges by floor cell; its map holds
 * indices into the blob list, so the two are cleared together.
 */
#include "host/platform/gl/shadow_pass.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "host/platform/gl/render_shaders.h"

namespace host {
namespace {

// Casters whose centres fall in the same cell of this size merge into one blob.
constexpr float kMergeCell = 0.2f;
constexpr float kLift = 0.01f;  // keeps the blob above the floor's own depth

// Fades with height above the floor but never below a quarter: 0 gives 1, 1.5 gives 0.5, and from
// 2.25 up it stays at 0.25.
float HeightFade(float height) {
    return std::clamp(1.0f - height / 3.0f, 0.25f, 1.0f);
}

}  // namespace

bool ShadowPass::Init(std::string* error) {
    const ShaderSource& source = ShadowShaderSource();
    if (!program.Build(source.name, ShaderProgram::VersionLine(), source.vertex, source.fragment,
                       error)) {
        return false;
    }
    // The attribute calls below record the bound buffer into the bound vertex array, so they
    // depend on Create leaving the quad's own pair bound. A divisor of 1 advances the blob data
    // once per quad instead of once per vertex.
    quad.Create();
    glEnableVertexAttribArray(1);
    glVertexAttribPointer(1, 4, GL_FLOAT, GL_FALSE, sizeof(Blob),
                          InstancedQuad::Offset(offsetof(Blob, center)));
    glVertexAttribDivisor(1, 1);
    glEnableVertexAttribArray(2);
    glVertexAttribPointer(2, 2, GL_FLOAT, GL_FALSE, sizeof(Blob),
                          InstancedQuad::Offset(offsetof(Blob, radii)));
    glVertexAttribDivisor(2, 1);
    glBindVertexArray(0);
    return true;
}

const std::vector<ShadowPass::Blob>& ShadowPass::Collect(const RenderFrame& frame,
                                                         const RenderLook& look) {
    blobs.clear();
    blobAtCell.clear();
    for (const ShadowBlob& blob : frame.shadows) {
        // Written as a negated comparison so that a NaN radius is dropped along with zero and
        // negative ones.
        if (!(blob.radius > 0.0f) || !std::isfinite(blob.radius)) {
            continue;
        }
        const float opacity =
            look.shadowOpacity * HeightFade(std::max(0.0f, blob.position.y - look.floorHeight));
        Add(blob.position, glm::vec2(blob.radius), opacity);
    }
    for (const MeshInstance& instance : frame.meshes) {
        if (instance.shadow && instance.mesh) {
            AddCaster(instance, look);
        }
    }
    return blobs;
}

// Transforms all eight corners of the mesh's bounds, since under rotation any of them can become
// the extreme, and takes the world-space box around them as the footprint.
void ShadowPass::AddCaster(const MeshInstance& instance, const RenderLook& look) {
    const MeshData& mesh = *instance.mesh;
    glm::vec3 low(std::numeric_limits<float>::max());
    glm::vec3 high(std::numeric_limits<float>::lowest());
    for (int corner = 0; corner < 8; ++corner) {
        const glm::vec3 local((corner & 1) ? mesh.boundsMax.x : mesh.boundsMin.x,
                              (corner & 2) ? mesh.boundsMax.y : mesh.boundsMin.y,
                              (corner & 4) ? mesh.boundsMax.z : mesh.boundsMin.z);
        const glm::vec3 world = glm::vec3(instance.model * glm::vec4(local, 1.0f));
        low = glm::min(low, world);
        high = glm::max(high, world);
    }
    const glm::vec2 halfExtent = glm::vec2(high.x - low.x, high.z - low.z) * 0.5f;
    // The finite tests are needed because a NaN would compare false against the limit and slip
    // through. A floor 6 wide has a half extent of 3 and is dropped; one exactly 5 wide still
    // casts.
    if (!std::isfinite(halfExtent.x) || !std::isfinite(halfExtent.y) ||
        std::max(halfExtent.x, halfExtent.y) > kMaxCasterRadius) {
        return;
    }
    // Spreads the blob a little past the object so its soft edge shows. Half extents of 0.5 and
    // 0.2 become 0.675 and 0.3; 0.02 would give 0.075 and is raised to 0.1.
    const glm::vec2 radii = glm::max(halfExtent * 1.25f + glm::vec2(0.05f), glm::vec2(0.1f));
    const glm::vec2 centre((low.x + high.x) * 0.5f, (low.z + high.z) * 0.5f);
    const float opacity = look.shadowOpacity * HeightFade(std::max(0.0f, low.y - look.floorHeight));
    Add(glm::vec3(centre.x, look.floorHeight, centre.y), radii, opacity);
}

void ShadowPass::Add(glm::vec3 floorPoint, glm::vec2 radii, float opacity) {
    if (!std::isfinite(floorPoint.x) || !std::isfinite(floorPoint.y) ||
        !std::isfinite(floorPoint.z)) {
        return;
    }
    // Floor, not truncation, keeps cells equal in size across zero: x = -0.1 falls in cell -1 and
    // x = 0.1 in cell 0. Going through unsigned 32 bits stops a negative z from spreading its sign
    // into the x half of the key.
    const auto cellX = static_cast<std::int32_t>(std::floor(floorPoint.x / kMergeCell));
    const auto cellZ = static_cast<std::int32_t>(std::floor(floorPoint.z / kMergeCell));
    const std::uint64_t cell =
        (static_cast<std::uint64_t>(static_cast<std::uint32_t>(cellX)) << 32) |
        static_cast<std::uint32_t>(cellZ);
    const auto [entry, added] = blobAtCell.try_emplace(cell, blobs.size());
    if (added) {
        blobs.push_back(
            {glm::vec4(floorPoint.x, floorPoint.y + kLift, floorPoint.z, opacity), radii});
        return;
    }
    // The first blob in a cell keeps its position, and Collect adds explicit blobs first, so
    // theirs wins over a caster's. Taking the larger opacity instead of the sum means two blobs at
    // 0.4 stay at 0.4.
    Blob& shared = blobs[entry->second];
    shared.radii = glm::max(shared.radii, radii);
    shared.center.w = std::max(shared.center.w, opacity);
}

void ShadowPass::Draw(const glm::mat4& viewProjection, const RenderLook& look, glm::vec4 vignette,
                      RenderStats& stats) {
    if (blobs.empty()) {
        return;
    }
    program.Use(gl);
    program.Set(gl, "uViewProjection", viewProjection);
    program.Set(gl, "uShadowColor", look.shadowColor);
    program.Set(gl, "uVignette", vignette);
    gl.BindArrayBuffer(quad.InstanceBuffer());
    // Replaces the whole buffer store each frame, so the driver can hand out fresh memory instead
    // of waiting for a draw still reading the old one.
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(blobs.size() * sizeof(Blob)),
                 blobs.data(), GL_STREAM_DRAW);
    gl.BindVertexArray(quad.VertexArray());
    glDrawArraysInstanced(GL_TRIANGLES, 0, 6, static_cast<GLsizei>(blobs.size()));
    gl.Called(2);
    stats.drawCalls += 1;
    stats.shadowBlobs = static_cast<int>(blobs.size());
    stats.triangles += static_cast<std::int64_t>(blobs.size()) * 2;
}

}  // namespace host
