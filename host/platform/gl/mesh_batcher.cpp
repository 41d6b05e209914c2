/*
 * Draws lit meshes with instancing, uploading each mesh on first use and keeping the copy under
 * the mesh's address. After Init, a Bind sets the program, the view frustum and the front winding
 * that the following draws rely on. Draw sorts visible instances into runs that share a mesh and a
 * mirroring, writes them to one streamed buffer and issues one call per run; DrawOne sends a
 * single instance down the same path. The copies stay until Forget or destruction, so a mesh's
 * owner must call Forget before freeing it or changing its contents.
 */
#include "host/platform/gl/mesh_batcher.h"

#include <algorithm>
#include <cstddef>
#include <cstdint>

#include "host/platform/gl/buffer_offset.h"
#include "host/platform/gl/render_shaders.h"

namespace host {
namespace {

constexpr GLuint kModelAttribute = 3;  // four columns: 3..6
constexpr GLuint kTintAttribute = 7;

// The stored normals say which side of a face is its outside, whatever order the builder put
// the corners in; winding every triangle to agree with them lets the back faces be culled.
std::vector<std::uint32_t> FacingOut(const MeshData& mesh, std::size_t count) {
    std::vector<std::uint32_t> indices(mesh.indices.begin(),
                                       mesh.indices.begin() + static_cast<std::ptrdiff_t>(count));
    // The vertices are indexed without a check, so the caller must have tested the indices first,
    // as Upload does.
    for (std::size_t i = 0; i + 2 < count; i += 3) {
        const MeshVertex& a = mesh.vertices[indices[i]];
        const MeshVertex& b = mesh.vertices[indices[i + 1]];
        const MeshVertex& c = mesh.vertices[indices[i + 2]];
        const glm::vec3 winding = glm::cross(b.position - a.position, c.position - a.position);
        // For corners (0,0,0), (1,0,0), (0,1,0) the cross product points to +z; if the normals say
        // -z, the sum is negative and two corners trade places. A degenerate triangle gives 0 and
        // is left as it is.
        if (glm::dot(winding, a.normal + b.normal + c.normal) < 0.0f) {
            std::swap(indices[i + 1], indices[i + 2]);
        }
    }
    return indices;
}

// A mirroring transform (a negative scale) turns every triangle's winding over on screen.
bool Mirrors(const glm::mat4& transform) {
    // The 3x3 part leaves translation out. A scale of (-1, 1, 1) gives -1 and mirrors, while two
    // negative axes give +1, which is just a rotation.
    return glm::determinant(glm::mat3(transform)) < 0.0f;
}

}  // namespace

MeshBatcher::~MeshBatcher() {
    for (auto& entry : meshes) {
        Release(entry.second);
    }
    if (instanceBuffer) {
        glDeleteBuffers(1, &instanceBuffer);
    }
}

bool MeshBatcher::Init(std::string* error) {
    const ShaderSource& source = MeshShaderSource();
    if (!program.Build(source.name, ShaderProgram::VersionLine(), source.vertex, source.fragment,
                       error)) {
        return false;
    }
    // A repeated Init keeps the buffer it already has instead of leaking it.
    if (!instanceBuffer) {
        glGenBuffers(1, &instanceBuffer);
    }
    return true;
}

void MeshBatcher::Bind(const glm::mat4& viewProjection, glm::vec3 eye, const RenderLook& look,
                       bool fog) {
    program.Use();
    frustum.emplace(viewProjection);
    // A right-handed GL projection flips depth, so its determinant is negative and outward faces
    // show counter-clockwise. A view that also mirrors the world makes it positive, and the
    // winding reverses.
    frontWinding = glm::determinant(viewProjection) > 0.0f ? GL_CW : GL_CCW;
    // The light direction need not have unit length. One too short to normalise is replaced by
    // light from straight above, which avoids a division by zero.
    const float length = glm::length(look.lightDirection);
    const glm::vec3 toLight =
        length > 1e-6f ? -look.lightDirection / length : glm::vec3(0.0f, 1.0f, 0.0f);
    // The end is held at least 0.01 beyond the start, so the fog range cannot have zero width: 10
    // and 10 become 10 and 10.01. With fog off, the amount is sent as 0.
    const glm::vec3 fogParameters(look.fogStart, std::max(look.fogEnd, look.fogStart + 0.01f),
                                  fog ? look.fogAmount : 0.0f);
    glUniformMatrix4fv(program.Uniform("uViewProjection"), 1, GL_FALSE, &viewProjection[0][0]);
    glUniform3fv(program.Uniform("uToLight"), 1, &toLight[0]);
    glUniform3fv(program.Uniform("uLightColor"), 1, &look.lightColor[0]);
    glUniform3fv(program.Uniform("uSkyColor"), 1, &look.skyColor[0]);
    glUniform3fv(program.Uniform("uGroundColor"), 1, &look.groundColor[0]);
    glUniform3fv(program.Uniform("uCameraPosition"), 1, &eye[0]);
    glUniform3fv(program.Uniform("uFogColor"), 1, &look.fogColor[0]);
    glUniform3fv(program.Uniform("uFog"), 1, &fogParameters[0]);
}

void MeshBatcher::Release(GpuMesh& gpu) {
    if (gpu.vertexArray) {
        glDeleteVertexArrays(1, &gpu.vertexArray);
    }
    if (gpu.vertexBuffer) {
        glDeleteBuffers(1, &gpu.vertexBuffer);
    }
    if (gpu.indexBuffer) {
        glDeleteBuffers(1, &gpu.indexBuffer);
    }
    // Resetting the record makes a second Release harmless and tells Prepare that the mesh has to
    // be uploaded again.
    gpu = GpuMesh{};
}

// Uses the address purely as a key and never reads the mesh, so an unknown or null pointer does
// nothing.
void MeshBatcher::Forget(const MeshData* mesh) {
    const auto found = meshes.find(mesh);
    if (found == meshes.end()) {
        return;
    }
    Release(found->second);
    meshes.erase(found);
}

const MeshBatcher::GpuMesh* MeshBatcher::Prepare(const MeshData& mesh) {
    // Adds an empty record for a new mesh. References into an unordered_map survive later
    // insertions, so the pointers Draw collects stay valid while it prepares further meshes.
    // Contents changed without a change in either count pass as current.
    GpuMesh& gpu = meshes[&mesh];
    // A different size under the same address is a different mesh (freed and reallocated, or
    // rebuilt in place): never draw stale buffers with it.
    if (gpu.vertexArray && gpu.sourceVertices == mesh.vertices.size() &&
        gpu.sourceIndices == mesh.indices.size()) {
        return &gpu;
    }
    Release(gpu);
    Upload(mesh, gpu);
    return &gpu;
}

void MeshBatcher::Upload(const MeshData& mesh, GpuMesh& gpu) {
    gpu.sourceVertices = mesh.vertices.size();
    gpu.sourceIndices = mesh.indices.size();
    if (!mesh.vertices.empty()) {
        gpu.low = gpu.high = mesh.vertices.front().position;
        for (const MeshVertex& vertex : mesh.vertices) {
            gpu.low = glm::min(gpu.low, vertex.position);
            gpu.high = glm::max(gpu.high, vertex.position);
        }
    }
    // Made before the checks because Prepare takes a non-zero vertex array as the sign of a mesh
    // already handled; a rejected mesh is therefore not examined again on each draw.
    glGenVertexArrays(1, &gpu.vertexArray);
    // An index past the vertex array would make the driver read out of bounds: such a mesh is
    // kept as an empty entry and never drawn.
    const std::size_t triangleIndices = mesh.indices.size() / 3 * 3;
    // An incomplete last triangle is dropped: 7 indices round down to 6, and just those are
    // tested.
    for (std::size_t i = 0; i < triangleIndices; ++i) {
        if (mesh.indices[i] >= mesh.vertices.size()) {
            return;
        }
    }
    if (triangleIndices == 0) {
        return;
    }
    glBindVertexArray(gpu.vertexArray);
    glGenBuffers(1, &gpu.vertexBuffer);
    glBindBuffer(GL_ARRAY_BUFFER, gpu.vertexBuffer);
    glBufferData(GL_ARRAY_BUFFER,
                 static_cast<GLsizeiptr>(mesh.vertices.size() * sizeof(MeshVertex)),
                 mesh.vertices.data(), GL_STATIC_DRAW);
    const GLsizei stride = sizeof(MeshVertex);
    glEnableVertexAttribArray(0);
    glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, stride,
                          BufferOffset(offsetof(MeshVertex, position)));
    glEnableVertexAttribArray(1);
    glVertexAttribPointer(1, 3, GL_FLOAT, GL_FALSE, stride,
                          BufferOffset(offsetof(MeshVertex, normal)));
    glEnableVertexAttribArray(2);
    glVertexAttribPointer(2, 4, GL_FLOAT, GL_FALSE, stride,
                          BufferOffset(offsetof(MeshVertex, color)));
    // Covers the four model columns and the tint, each advancing once per instance. Their pointers
    // are left to DrawGroup, since the offset differs from draw to draw.
    for (GLuint column = 0; column < 5; ++column) {
        glEnableVertexAttribArray(kModelAttribute + column);
        glVertexAttribDivisor(kModelAttribute + column, 1);
    }
    const std::vector<std::uint32_t> indices = FacingOut(mesh, triangleIndices);
    glGenBuffers(1, &gpu.indexBuffer);
    // The index buffer binding is stored in the vertex array, so it has to be made while that
    // array is bound.
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, gpu.indexBuffer);
    glBufferData(GL_ELEMENT_ARRAY_BUFFER,
                 static_cast<GLsizeiptr>(indices.size() * sizeof(std::uint32_t)), indices.data(),
                 GL_STATIC_DRAW);
    glBindVertexArray(0);
    gpu.indexCount = static_cast<GLsizei>(triangleIndices);
    // Set last, so a mesh that left early above stays undrawable.
    gpu.drawable = true;
}

void MeshBatcher::DrawGroup(const GpuMesh& gpu, bool mirrored, std::size_t first, std::size_t count,
                            RenderStats& stats) {
    const GLenum other = frontWinding == GL_CW ? GL_CCW : GL_CW;
    // Outward faces of a mirrored copy wind the other way on screen; without the switch, culling
    // would remove them and show the insides.
    glFrontFace(mirrored ? other : frontWinding);
    glBindVertexArray(gpu.vertexArray);
    glBindBuffer(GL_ARRAY_BUFFER, instanceBuffer);
    // Core GL 3.3 and ES 3.0 cannot start an instanced draw at a later instance, so the start goes
    // into the attribute pointers. A record is 20 floats, 80 bytes, so a run beginning at instance
    // 3 reads from byte 240. The pointers take their buffer from the binding just above.
    const std::size_t base = first * sizeof(InstanceData);
    const GLsizei stride = sizeof(InstanceData);
    for (GLuint column = 0; column < 4; ++column) {
        glVertexAttribPointer(kModelAttribute + column, 4, GL_FLOAT, GL_FALSE, stride,
                              BufferOffset(base + column * sizeof(glm::vec4)));
    }
    glVertexAttribPointer(kTintAttribute, 4, GL_FLOAT, GL_FALSE, stride,
                          BufferOffset(base + offsetof(InstanceData, tint)));
    glDrawElementsInstanced(GL_TRIANGLES, gpu.indexCount, GL_UNSIGNED_INT, nullptr,
                            static_cast<GLsizei>(count));
    stats.drawCalls += 1;
    stats.meshDrawCalls += 1;
    stats.instances += static_cast<int>(count);
    stats.triangles +=
        static_cast<std::int64_t>(gpu.indexCount / 3) * static_cast<std::int64_t>(count);
}

// Works as a counting sort: the first pass assigns groups and counts members, the counts then
// become start positions, and a second pass copies the instances into place, keeping their order
// within a group.
void MeshBatcher::Draw(const std::vector<MeshInstance>& instances, RenderStats& stats) {
    groupOf.clear();
    groupMesh.clear();
    groupMirrored.clear();
    groupGpu.clear();
    groupStart.clear();
    instanceGroup.assign(instances.size(), -1);
    for (std::size_t i = 0; i < instances.size(); ++i) {
        const MeshInstance& instance = instances[i];
        if (!instance.mesh) {
            continue;
        }
        // Mirrored copies are drawn apart, with the other winding in front.
        const bool mirrored = Mirrors(instance.model);
        // Doubling the address frees the lowest bit for the mirroring flag, so a mesh and its
        // mirrored copies get separate keys.
        const std::uintptr_t key = reinterpret_cast<std::uintptr_t>(instance.mesh) * 2 + mirrored;
        const auto [entry, added] = groupOf.try_emplace(key, groupMesh.size());
        if (added) {
            groupMesh.push_back(instance.mesh);
            groupMirrored.push_back(mirrored);
            groupGpu.push_back(Prepare(*instance.mesh));
            groupStart.push_back(0);
        }
        const GpuMesh& gpu = *groupGpu[entry->second];
        if (!gpu.drawable) {
            continue;
        }
        // Culled instances keep -1, as do those of undrawable meshes, so a group may end up with
        // no members.
        if (frustum && !frustum->MayShow(instance.model, gpu.low, gpu.high)) {
            stats.culledInstances += 1;
            continue;
        }
        instanceGroup[i] = static_cast<std::int32_t>(entry->second);
        ++groupStart[entry->second];
    }
    if (groupMesh.empty()) {
        return;
    }
    std::size_t total = 0;
    // Turns counts into starting positions: 3, 0, 2 becomes 0, 3, 3 with a total of 5.
    for (std::size_t& start : groupStart) {
        const std::size_t count = start;
        start = total;
        total += count;
    }
    if (total == 0) {
        return;
    }
    // These copies act as write cursors. Once filled, each stands at the end of its group, so the
    // cursor less the start gives the count again: in that example the last group runs from 3 to
    // 5.
    groupFill = groupStart;
    sorted.resize(total);
    for (std::size_t i = 0; i < instances.size(); ++i) {
        if (instanceGroup[i] >= 0) {
            sorted[groupFill[static_cast<std::size_t>(instanceGroup[i])]++] = {instances[i].model,
                                                                               instances[i].tint};
        }
    }
    glBindBuffer(GL_ARRAY_BUFFER, instanceBuffer);
    // Growing by half again, from 100 needed to 150 held, spares a new size whenever a few
    // instances are added. The capacity does not shrink.
    if (total > instanceCapacity) {
        instanceCapacity = total + total / 2;
    }
    // Re-specifying the store each frame lets the driver hand out fresh memory instead of
    // waiting for last frame's draws to finish reading it.
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(instanceCapacity * sizeof(InstanceData)),
                 nullptr, GL_STREAM_DRAW);
    glBufferSubData(GL_ARRAY_BUFFER, 0, static_cast<GLsizeiptr>(total * sizeof(InstanceData)),
                    sorted.data());
    glEnable(GL_CULL_FACE);
    for (std::size_t group = 0; group < groupMesh.size(); ++group) {
        const std::size_t count = groupFill[group] - groupStart[group];
        if (count > 0) {
            DrawGroup(*groupGpu[group], groupMirrored[group], groupStart[group], count, stats);
        }
    }
    glDisable(GL_CULL_FACE);
    glBindVertexArray(0);
}

void MeshBatcher::DrawOne(const MeshData& mesh, const glm::mat4& model, glm::vec4 tint,
                          RenderStats& stats) {
    // Skips the frustum test, so the mesh is submitted wherever it lies, but still relies on the
    // program and winding from Bind.
    const GpuMesh* gpu = Prepare(mesh);
    if (!gpu->drawable) {
        return;
    }
    const InstanceData data{model, tint};
    glBindBuffer(GL_ARRAY_BUFFER, instanceBuffer);
    // Before the first Draw the capacity is 0, and the store must hold at least this one record.
    // Allocating the full capacity keeps the buffer's real size in step with the field.
    instanceCapacity = std::max<std::size_t>(instanceCapacity, 1);
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(instanceCapacity * sizeof(InstanceData)),
                 nullptr, GL_STREAM_DRAW);
    glBufferSubData(GL_ARRAY_BUFFER, 0, sizeof(InstanceData), &data);
    glEnable(GL_CULL_FACE);
    DrawGroup(*gpu, Mirrors(model), 0, 1, stats);
    glDisable(GL_CULL_FACE);
    glBindVertexArray(0);
}

}  // namespace host
