#pragma once
// Host-internal (includes GL).
#include <cstdint>
#include <glm/glm.hpp>
#include <optional>
#include <string>
#include <unordered_map>
#include <vector>

#include "host/platform/gl/figure_batch.h"
#include "host/platform/gl/gl_api.h"
#include "host/platform/gl/gl_state.h"
#include "host/platform/gl/render_look.h"
#include "host/platform/gl/render_stats.h"
#include "host/platform/gl/shader_program.h"
#include "host/platform/gl/static_batch.h"
#include "host/render/render_frame.h"
#include "host/render/view_frustum.h"

namespace host {

// Keeps one GPU copy of every MeshData it is shown and draws all instances of a mesh with a
// single instanced call, lit by the mesh program it owns. Each mesh (and its mirrored copies)
// has a vertex array of its own whose instance attributes point at a fixed stretch of the one
// instance buffer, so a draw is a bind and the draw call: nothing is re-pointed per frame.
class MeshBatcher {
public:
    ~MeshBatcher();
    MeshBatcher(const MeshBatcher&) = delete;
    MeshBatcher& operator=(const MeshBatcher&) = delete;

    explicit MeshBatcher(GlState& gl) : gl(gl) {}
    bool Init(std::string* error);
    // Selects the mesh program and its camera and light; call before Draw or DrawOne.
    // `vignette`: x the darkening at the corners (0 for none), y where it starts, zw one over
    // the target's size in pixels.
    void Bind(const glm::mat4& viewProjection, glm::vec3 eye, const RenderLook& look, bool fog,
              glm::vec4 vignette = glm::vec4(0.0f));
    // Groups by mesh in order of first appearance, so a frame draws the same way every time.
    // Instances wholly outside the bound camera's view are left out. Leaves back faces culled.
    // With `mergeStill`, the instances (with ids) that stand still are drawn merged, and the
    // parts of figures all together by look: pass it for one list only, the scene's, every
    // frame.
    void Draw(const std::vector<MeshInstance>& instances, RenderStats& stats,
              bool mergeStill = false);
    void DrawOne(const MeshData& mesh, const glm::mat4& model, glm::vec4 tint, RenderStats& stats);
    // Drops the GPU copy, for a mesh that is about to be freed or changed.
    void Forget(const MeshData* mesh);
    std::size_t CachedMeshCount() const { return meshes.size(); }
    const StaticBatch& Still() const { return still; }

private:
    struct GpuMesh {
        GLuint vertexBuffer = 0;
        GLuint indexBuffer = 0;
        GLsizei indexCount = 0;
        std::size_t sourceVertices = 0;
        std::size_t sourceIndices = 0;
        bool drawable = false;
        // Of the vertices themselves, so a mesh with stale or missing bounds is never culled
        // by them.
        glm::vec3 low{0.0f}, high{0.0f};
    };
    struct InstanceData {
        glm::mat4 model;
        glm::vec4 tint;
    };
    // A mesh drawn one way round (mirrored or not): its vertex array and where in the instance
    // buffer its instances go.
    struct Layout {
        GLuint vertexArray = 0;
        const GpuMesh* gpu = nullptr;
        std::size_t first = 0;
        std::size_t capacity = 0;  // 0: no stretch given yet
    };

    const GpuMesh* Prepare(const MeshData& mesh);
    void Upload(const MeshData& mesh, GpuMesh& gpu);
    void Release(GpuMesh& gpu);
    Layout& LayoutFor(std::uintptr_t key, const GpuMesh& gpu);
    // Gives the layout a stretch that holds `count` instances and points its vertex array there.
    void Place(Layout& layout, std::size_t count);
    void DropLayouts(const GpuMesh* gpu);
    void DrawInstanced(const std::vector<MeshInstance>& instances, const std::vector<bool>* skip,
                       RenderStats& stats);
    void DrawGroup(const Layout& layout, bool mirrored, std::size_t count, RenderStats& stats);

    // What Bind was given, for whichever program draws next.
    struct Bound {
        glm::mat4 viewProjection{1.0f};
        glm::vec3 toLight{0.0f, 1.0f, 0.0f};
        glm::vec3 eye{0.0f};
        glm::vec3 fog{0.0f};
        glm::vec4 vignette{0.0f};
        RenderLook look;
    };
    // Selects `chosen` with the bound camera and light.
    void Use(ShaderProgram& chosen);

    GlState& gl;
    ShaderProgram program;
    ShaderProgram figureProgram;
    Bound bound;
    std::optional<ViewFrustum> frustum;
    // The winding a face turned to the bound camera shows on screen: the camera's handedness
    // decides it.
    GLenum frontWinding = GL_CCW;
    GLuint instanceBuffer = 0;
    std::unordered_map<const MeshData*, GpuMesh> meshes;
    std::unordered_map<std::uintptr_t, Layout> layouts;  // by mesh address and mirroring
    std::size_t layoutEnd = 0;                           // instances: where the next stretch starts
    // Reused every frame so batching allocates nothing once the scene has settled.
    std::unordered_map<std::uintptr_t, std::size_t> groupOf;  // mesh address and mirroring
    std::vector<const MeshData*> groupMesh;
    std::vector<bool> groupMirrored;
    std::vector<Layout*> groupLayout;
    std::vector<std::int32_t> instanceGroup;  // -1: not drawn
    std::vector<std::size_t> groupCount;
    std::vector<std::size_t> groupFill;
    std::vector<MeshInstance> single;
    std::vector<std::size_t> drawOrder;
    std::vector<float> groupSize;  // across the group's first instance
    std::vector<InstanceData> sorted;
    StaticBatch still{gl};
    FigureBatch figures{gl};
    std::vector<bool> merged;
};

}  // namespace host
