#pragma once
// Host-internal (includes GL). A character is six to eight rigid parts, each its own mesh, so a
// hall of customers and assistants of five looks cost some thirty instanced draws a frame, which
// a phone's browser checks one by one. All the parts of a look are kept here as one mesh whose
// vertices say which part they belong to, and every part's place and tint goes to the figure
// program in one uniform array: each look then draws its figures in one call (or a few, when
// more of them are out than the array holds).
#include <array>
#include <cstdint>
#include <map>
#include <vector>

#include "host/platform/gl/gl_api.h"
#include "host/platform/gl/gl_state.h"
#include "host/platform/gl/render_stats.h"
#include "host/platform/gl/shader_program.h"
#include "host/render/render_frame.h"
#include "host/render/view_frustum.h"

namespace host {

class FigureBatch {
public:
    static constexpr int kMaxParts = 8;
    // The figure program's uParts: four vectors a part. A phone's GPU may hold as few as 256
    // vectors for a vertex program, and the camera and light take some.
    static constexpr int kPartVectors = 192;

    explicit FigureBatch(GlState& gl) : gl(gl) {}
    ~FigureBatch();
    FigureBatch(const FigureBatch&) = delete;
    FigureBatch& operator=(const FigureBatch&) = delete;

    // Collects the figures of `instances` (runs of parts that share a figure number) and sets
    // `taken[i]` for each part it will draw; the caller draws the rest. A figure wholly outside
    // `frustum` is left out; one with a mirrored or projective part is left to the caller.
    void Collect(const std::vector<MeshInstance>& instances, const ViewFrustum* frustum,
                 std::vector<bool>& taken, RenderStats& stats);
    // Whether the last Collect found any figure to draw.
    bool Any() const { return !figures.empty(); }
    // One draw per look, with the figure program bound.
    void Draw(ShaderProgram& program, GLenum frontWinding, RenderStats& stats);
    void Forget(const MeshData* mesh);

private:
    using Parts = std::array<const MeshData*, kMaxParts>;
    struct Model {
        GLuint vertexArray = 0, vertexBuffer = 0, indexBuffer = 0;
        GLsizei indexCount = 0;
        int parts = 0;
        bool drawable = false;
        std::vector<glm::vec3> low, high;  // by part, for leaving out what cannot show
    };
    struct Figure {
        const Model* model = nullptr;
        std::size_t first = 0;  // its first part among the frame's instances
        int parts = 0;
    };

    Model& ModelFor(const Parts& parts, int count);
    void Build(Model& model, const Parts& parts, int count);

    GlState& gl;
    std::map<Parts, Model> models;
    std::vector<Figure> figures;  // this frame's, in order of their look
    const std::vector<MeshInstance>* frameInstances = nullptr;
    std::vector<glm::vec4> vectors;  // reused: one draw's uParts
};

}  // namespace host
