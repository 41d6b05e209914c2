/*
 * Draws lists of mesh instances through OpenGL with one instanced call for each visible mesh and
 * winding. Init comes first, then Bind stores the view, light and fog that later draws use. Draw
 * may hand part of the list to the merged still things and the figures; DrawInstanced groups the
 * rest, culls it, packs it into one shared instance buffer and draws the groups from small to
 * large. Buffers are uploaded when a mesh is first met and cached by its address. Layouts point
 * into that cache, so they are dropped before the mesh they belong to.
 */
#include "host/platform/gl/mesh_batcher.h"

#include <algorithm>
#include <cstddef>
#include <cstdint>

#include "host/platform/gl/buffer_offset.h"
#include "host/platform/gl/instance_layout.h"
#include "host/platform/gl/render_shaders.h"

namespace host {
namespace {

// The stored normals say which side of a face is its outside, whatever order the builder put
// the corners in; winding every triangle to agree with them lets the back faces be culled.
std::vector<std::uint32_t> FacingOut(const MeshData& mesh, std::size_t count) {
    // Works on a copy, so the mesh keeps its own order. The caller has already checked the first
    // `count` indices against the vertex array, since they are used here unchecked.
    std::vector<std::uint32_t> indices(mesh.indices.begin(),
                                       mesh.indices.begin() + static_cast<std::ptrdiff_t>(count));
    for (std::size_t i = 0; i + 2 < count; i += 3) {
        const MeshVertex& a = mesh.vertices[indices[i]];
        const MeshVertex& b = mesh.vertices[indices[i + 1]];
        const MeshVertex& c = mesh.vertices[indices[i + 2]];
        const glm::vec3 winding = glm::cross(b.position - a.position, c.position - a.position);
        // The cross product points to the side from which the corners run counter-clockwise.
        // Corners (0,0,0), (0,1,0), (1,0,0) with normals +z give (0,0,-1), and the dot product
        // with (0,0,3) is -3, so the last two are swapped. A triangle without area gives 0 and
        // stays as it is.
        if (glm::dot(winding, a.normal + b.normal + c.normal) < 0.0f) {
            std::swap(indices[i + 1], indices[i + 2]);
        }
    }
    return indices;
}

}  // namespace

MeshBatcher::~MeshBatcher() {
    for (auto& entry : layouts) {
        glDeleteVertexArrays(1, &entry.second.vertexArray);
    }
    for (auto& entry : meshes) {
        Release(entry.second);
    }
    if (instanceBuffer) {
        glDeleteBuffers(1, &instanceBuffer);
    }
}

bool MeshBatcher::Init(std::string* error) {
    const ShaderSource& source = MeshShaderSource();
    const ShaderSource& figure = FigureShaderSource();
    if (!program.Build(source.name, ShaderProgram::VersionLine(), source.vertex, source.fragment,
                       error) ||
        !figureProgram.Build(figure.name, ShaderProgram::VersionLine(), figure.vertex,
                             figure.fragment, error)) {
        return false;
    }
    // A second Init keeps the buffer it has: the layouts' instance attributes refer to it by name.
    if (!instanceBuffer) {
        glGenBuffers(1, &instanceBuffer);
    }
    return true;
}

void MeshBatcher::Bind(const glm::mat4& viewProjection, glm::vec3 eye, const RenderLook& look,
                       bool fog, glm::vec4 vignette) {
    frustum.emplace(viewProjection);
    // A usual OpenGL projection turns right-handed space into left-handed clip space, so its
    // determinant is negative and outward faces stay counter-clockwise. A positive one means one
    // more flip, such as a picture drawn upside down, and the front faces then run clockwise.
    frontWinding = glm::determinant(viewProjection) > 0.0f ? GL_CW : GL_CCW;
    const float length = glm::length(look.lightDirection);
    bound.viewProjection = viewProjection;
    // The look says where the light travels, the shader wants the way back to it: (0,-2,0) becomes
    // (0,1,0). A direction of no length cannot be normalised and counts as light from straight
    // above.
    bound.toLight = length > 1e-6f ? -look.lightDirection / length : glm::vec3(0.0f, 1.0f, 0.0f);
    bound.look = look;
    bound.eye = eye;
    // The end is kept at least 0.01 past the start, so the fog range is never zero or negative:
    // start 10 and end 5 give 10.01. Without fog only the amount changes, to 0.
    bound.fog = glm::vec3(look.fogStart, std::max(look.fogEnd, look.fogStart + 0.01f),
                          fog ? look.fogAmount : 0.0f);
    bound.vignette = vignette;
    Use(program);
}

// Uniform values belong to one program, so switching programs means sending the whole bound set
// again. That is why Bind stores it instead of only setting it.
void MeshBatcher::Use(ShaderProgram& chosen) {
    chosen.Use(gl);
    chosen.Set(gl, "uViewProjection", bound.viewProjection);
    chosen.Set(gl, "uToLight", bound.toLight);
    chosen.Set(gl, "uLightColor", bound.look.lightColor);
    chosen.Set(gl, "uSkyColor", bound.look.skyColor);
    chosen.Set(gl, "uGroundColor", bound.look.groundColor);
    chosen.Set(gl, "uCameraPosition", bound.eye);
    chosen.Set(gl, "uFogColor", bound.look.fogColor);
    chosen.Set(gl, "uFog", bound.fog);
    chosen.Set(gl, "uVignette", bound.vignette);
}

void MeshBatcher::Release(GpuMesh& gpu) {
    // Layouts are found by the address of this entry and their vertex arrays refer to its buffers,
    // so they go first. Prepare also passes fresh entries through here, hence the checks for zero
    // names.
    DropLayouts(&gpu);
    if (gpu.vertexBuffer) {
        glDeleteBuffers(1, &gpu.vertexBuffer);
    }
    if (gpu.indexBuffer) {
        glDeleteBuffers(1, &gpu.indexBuffer);
    }
    gpu = GpuMesh{};
}

// A mesh can own two layouts, plain and mirrored, so the search goes by owner through the whole
// map instead of by key.
void MeshBatcher::DropLayouts(const GpuMesh* gpu) {
    bool dropped = false;
    for (auto entry = layouts.begin(); entry != layouts.end();) {
        if (entry->second.gpu != gpu) {
            ++entry;
            continue;
        }
        if (entry->second.vertexArray) {
            glDeleteVertexArrays(1, &entry->second.vertexArray);
        }
        entry = layouts.erase(entry);
        dropped = true;
    }
    if (dropped) {
        gl.Forget();  // a deleted vertex array's name may come back for another
    }
}

// Drops whatever is cached for this address. A mesh edited in place with the same vertex and index
// counts looks unchanged to Prepare, so it needs this call before its new contents are uploaded.
void MeshBatcher::Forget(const MeshData* mesh) {
    still.Forget(mesh);
    figures.Forget(mesh);
    const auto found = meshes.find(mesh);
    if (found == meshes.end()) {
        return;
    }
    Release(found->second);
    meshes.erase(found);
}

// The result is never null, but may not be drawable, so callers check that flag. A mesh that was
// turned down has no vertex buffer and is therefore examined again on each call.
const MeshBatcher::GpuMesh* MeshBatcher::Prepare(const MeshData& mesh) {
    GpuMesh& gpu = meshes[&mesh];
    // A different size under the same address is a different mesh (freed and reallocated, or
    // rebuilt in place): never draw stale buffers with it.
    if (gpu.vertexBuffer && gpu.sourceVertices == mesh.vertices.size() &&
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
        // The box starts at a real vertex, not at the origin, so it stays tight for a mesh
        // modelled off-centre. Culling and the drawing order both rely on it.
        gpu.low = gpu.high = mesh.vertices.front().position;
        for (const MeshVertex& vertex : mesh.vertices) {
            gpu.low = glm::min(gpu.low, vertex.position);
            gpu.high = glm::max(gpu.high, vertex.position);
        }
    }
    // An index past the vertex array would make the driver read out of bounds: such a mesh is
    // kept as an empty entry and never drawn.
    const std::size_t triangleIndices = mesh.indices.size() / 3 * 3;
    for (std::size_t i = 0; i < triangleIndices; ++i) {
        if (mesh.indices[i] >= mesh.vertices.size()) {
            return;
        }
    }
    if (triangleIndices == 0) {
        return;
    }
    glGenBuffers(1, &gpu.vertexBuffer);
    gl.BindArrayBuffer(gpu.vertexBuffer);
    glBufferData(GL_ARRAY_BUFFER,
                 static_cast<GLsizeiptr>(mesh.vertices.size() * sizeof(MeshVertex)),
                 mesh.vertices.data(), GL_STATIC_DRAW);
    const std::vector<std::uint32_t> indices = FacingOut(mesh, triangleIndices);
    glGenBuffers(1, &gpu.indexBuffer);
    // The element buffer belongs to whichever vertex array is bound: none, while uploading.
    gl.BindVertexArray(0);
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, gpu.indexBuffer);
    glBufferData(GL_ELEMENT_ARRAY_BUFFER,
                 static_cast<GLsizeiptr>(indices.size() * sizeof(std::uint32_t)), indices.data(),
                 GL_STATIC_DRAW);
    gl.Called(6);
    gpu.indexCount = static_cast<GLsizei>(triangleIndices);
    // Set last, so that each early return above leaves the entry undrawable.
    gpu.drawable = true;
}

// Expects a drawable mesh. The key tells plain from mirrored use, so both can show in one frame
// with their own stretches of the instance buffer.
MeshBatcher::Layout& MeshBatcher::LayoutFor(std::uintptr_t key, const GpuMesh& gpu) {
    Layout& layout = layouts[key];
    if (layout.vertexArray) {
        return layout;
    }
    layout.gpu = &gpu;
    glGenVertexArrays(1, &layout.vertexArray);
    gl.BindVertexArray(layout.vertexArray);
    gl.BindArrayBuffer(gpu.vertexBuffer);
    PointVertexAttributes();
    // Five attributes, 3 to 7, are the four model columns and the tint, which must directly follow
    // them. Divisor 1 moves them on once per instance instead of per vertex. Their pointers are
    // left to Place, which has to run before the first draw.
    for (GLuint column = 0; column < 5; ++column) {
        glEnableVertexAttribArray(kModelAttribute + column);
        glVertexAttribDivisor(kModelAttribute + column, 1);
    }
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, gpu.indexBuffer);
    // One array created, six calls for the vertex attributes, ten for the instance attributes and
    // one element buffer bind make 18.
    gl.Called(18);
    return layout;
}

// Makes sure the layout owns a stretch of at least `count` records. A stretch that is too small is
// abandoned and a new one taken at the end; its old room stays unused until DrawInstanced hands
// everything out afresh.
void MeshBatcher::Place(Layout& layout, std::size_t count) {
    if (count <= layout.capacity) {
        return;
    }
    // Room to grow, so a pile that gains an item does not move its stretch every frame.
    layout.capacity = std::max<std::size_t>(count + count / 2, 4);
    layout.first = layoutEnd;
    layoutEnd += layout.capacity;
    gl.BindVertexArray(layout.vertexArray);
    gl.BindArrayBuffer(instanceBuffer);
    // The start of the stretch is written into the attribute pointers, so they must be set again
    // whenever it moves. They refer to the buffer by name and survive the new store it is given
    // before drawing.
    const std::size_t base = layout.first * sizeof(InstanceData);
    const GLsizei stride = sizeof(InstanceData);
    for (GLuint column = 0; column < 4; ++column) {
        glVertexAttribPointer(kModelAttribute + column, 4, GL_FLOAT, GL_FALSE, stride,
                              BufferOffset(base + column * sizeof(glm::vec4)));
    }
    glVertexAttribPointer(kTintAttribute, 4, GL_FLOAT, GL_FALSE, stride,
                          BufferOffset(base + offsetof(InstanceData, tint)));
    gl.Called(5);
}

void MeshBatcher::DrawGroup(const Layout& layout, bool mirrored, std::size_t count,
                            RenderStats& stats) {
    const GLenum other = frontWinding == GL_CW ? GL_CCW : GL_CW;
    gl.FrontFace(mirrored ? other : frontWinding);
    gl.BindVertexArray(layout.vertexArray);
    glDrawElementsInstanced(GL_TRIANGLES, layout.gpu->indexCount, GL_UNSIGNED_INT, nullptr,
                            static_cast<GLsizei>(count));
    gl.Called();
    stats.drawCalls += 1;
    stats.meshDrawCalls += 1;
    stats.instances += static_cast<int>(count);
    // Widened before multiplying, so large counts do not overflow: 36 indices and 10 instances add
    // 120.
    stats.triangles +=
        static_cast<std::int64_t>(layout.gpu->indexCount / 3) * static_cast<std::int64_t>(count);
}

void MeshBatcher::Draw(const std::vector<MeshInstance>& instances, RenderStats& stats,
                       bool mergeStill) {
    if (mergeStill) {
        // The flags in `merged` later serve as the skip list of DrawInstanced, which reads one per
        // instance, so that what is drawn elsewhere is not drawn twice.
        still.Update(instances, merged);
        figures.Collect(instances, frustum ? &*frustum : nullptr, merged, stats);
    }
    if (mergeStill && figures.Any()) {
        gl.Enable(GL_CULL_FACE, true);
        Use(figureProgram);
        figures.Draw(figureProgram, frontWinding, stats);
        // The instanced meshes and the still things below draw with whatever program is in use, so
        // the mesh program has to come back with its uniforms.
        Use(program);
    }
    DrawInstanced(instances, mergeStill ? &merged : nullptr, stats);
    if (mergeStill) {
        gl.Enable(GL_CULL_FACE, true);
        still.Draw(frustum ? &*frustum : nullptr, frontWinding, stats);
    }
}

void MeshBatcher::DrawInstanced(const std::vector<MeshInstance>& instances,
                                const std::vector<bool>* skip, RenderStats& stats) {
    groupOf.clear();
    groupMesh.clear();
    groupMirrored.clear();
    groupLayout.clear();
    groupCount.clear();
    instanceGroup.assign(instances.size(), -1);
    for (std::size_t i = 0; i < instances.size(); ++i) {
        const MeshInstance& instance = instances[i];
        if (!instance.mesh || (skip != nullptr && (*skip)[i])) {
            continue;
        }
        // Mirrored copies are drawn apart, with the other winding in front.
        const bool mirrored = Mirrors(instance.model);
        // Doubling the address leaves the lowest bit free for the mirrored flag: a mesh at 0x1000
        // gets keys 0x2000 and 0x2001.
        const std::uintptr_t key = reinterpret_cast<std::uintptr_t>(instance.mesh) * 2 + mirrored;
        const auto [entry, added] = groupOf.try_emplace(key, groupMesh.size());
        if (added) {
            const GpuMesh* gpu = Prepare(*instance.mesh);
            groupMesh.push_back(instance.mesh);
            groupMirrored.push_back(mirrored);
            // These pointers are held while further layouts are added, so the map must not move
            // its elements. A null marks a mesh that cannot be drawn, and its instances keep group
            // -1.
            groupLayout.push_back(gpu->drawable ? &LayoutFor(key, *gpu) : nullptr);
            groupCount.push_back(0);
        }
        const Layout* layout = groupLayout[entry->second];
        if (layout == nullptr) {
            continue;
        }
        if (frustum && !frustum->MayShow(instance.model, layout->gpu->low, layout->gpu->high)) {
            stats.culledInstances += 1;
            continue;
        }
        instanceGroup[i] = static_cast<std::int32_t>(entry->second);
        ++groupCount[entry->second];
    }
    std::size_t total = 0;
    for (std::size_t group = 0; group < groupLayout.size(); ++group) {
        if (groupLayout[group] != nullptr) {
            total += groupCount[group];
        }
    }
    if (total == 0) {
        return;
    }
    // Stretches of meshes no longer shown pile up as the scene changes: once they outweigh
    // what is drawn, every stretch is handed out afresh.
    if (layoutEnd > 4 * total + 1024) {
        for (auto& entry : layouts) {
            entry.second.capacity = 0;
        }
        layoutEnd = 0;
    }
    for (std::size_t group = 0; group < groupLayout.size(); ++group) {
        if (groupLayout[group] != nullptr && groupCount[group] > 0) {
            Place(*groupLayout[group], groupCount[group]);
        }
    }
    groupFill.assign(groupLayout.size(), 0);
    for (std::size_t group = 0; group < groupLayout.size(); ++group) {
        if (groupLayout[group] != nullptr) {
            groupFill[group] = groupLayout[group]->first;
        }
    }
    // Covers all stretches, including spare room and hidden groups. Those slots may hold old
    // records, which no draw reads because each group draws only its own count.
    sorted.resize(layoutEnd);
    for (std::size_t i = 0; i < instances.size(); ++i) {
        if (instanceGroup[i] >= 0) {
            sorted[groupFill[static_cast<std::size_t>(instanceGroup[i])]++] = {instances[i].model,
                                                                               instances[i].tint};
        }
    }
    gl.BindArrayBuffer(instanceBuffer);
    // A fresh store each frame lets the driver hand out new memory instead of waiting for last
    // frame's draws to finish reading it.
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(layoutEnd * sizeof(InstanceData)),
                 sorted.data(), GL_STREAM_DRAW);
    gl.Called();
    gl.Enable(GL_CULL_FACE, true);
    // Small things first and the floor last: what a station or a wall hides of the floor then
    // fails the depth test instead of being shaded and painted over.
    drawOrder.clear();
    groupSize.assign(groupLayout.size(), 0.0f);
    for (std::size_t i = 0; i < instances.size(); ++i) {
        const auto group = static_cast<std::size_t>(instanceGroup[i]);
        // The sign is tested first, as -1 is no valid index. A size above zero means the group is
        // already listed.
        if (instanceGroup[i] < 0 || groupSize[group] > 0.0f) {
            continue;
        }
        const GpuMesh& gpu = *groupLayout[group]->gpu;
        // The box diagonal under the first visible instance's transform stands for the whole
        // group. The small addition keeps a mesh without extent above zero, so it is listed only
        // once.
        groupSize[group] =
            glm::length(glm::mat3(instances[i].model) * (gpu.high - gpu.low)) + 1e-6f;
        drawOrder.push_back(group);
    }
    // Groups of equal size keep the order in which their first visible instances appear in the
    // list.
    std::stable_sort(drawOrder.begin(), drawOrder.end(),
                     [this](std::size_t a, std::size_t b) { return groupSize[a] < groupSize[b]; });
    for (const std::size_t group : drawOrder) {
        DrawGroup(*groupLayout[group], groupMirrored[group], groupCount[group], stats);
    }
}

// Uses the view and light of the last Bind. The mesh is cached by address like any other, so
// Forget applies to it too. Face culling is left off afterwards.
void MeshBatcher::DrawOne(const MeshData& mesh, const glm::mat4& model, glm::vec4 tint,
                          RenderStats& stats) {
    single.assign(1, MeshInstance{&mesh, model, tint, false});
    const std::optional<ViewFrustum> kept = frustum;
    frustum.reset();  // whatever frames a single mesh means it to be seen
    Draw(single, stats);
    gl.Enable(GL_CULL_FACE, false);
    // Later draws under the same Bind are culled against its frustum again.
    frustum = kept;
}

}  // namespace host
