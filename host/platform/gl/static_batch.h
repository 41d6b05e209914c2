#pragma once
// Host-internal (includes GL). The floor, the walls and the stations stand still for minutes on
// end, yet drawn as instances each costs a phone's browser a vertex array bind and a draw call
// every frame, each checked again by WebGL. Whatever has stood unchanged for a moment is copied
// here, already placed in the world, into one vertex buffer per patch of floor, so all of it
// draws in a few calls; a thing that moves, changes or goes is taken out at once.
#include <cstdint>
#include <glm/glm.hpp>
#include <map>
#include <unordered_map>
#include <utility>
#include <vector>

#include "host/platform/gl/gl_api.h"
#include "host/platform/gl/gl_state.h"
#include "host/platform/gl/render_stats.h"
#include "host/render/render_frame.h"
#include "host/render/view_frustum.h"

namespace host {

class StaticBatch {
public:
    // Frames an instance must keep its mesh, place and tint before it is merged: long enough
    // that a flight or a pop-in is over, short enough that a new station joins within a second.
    static constexpr int kSettleFrames = 30;
    // The side of a patch of floor, in metres: small enough that the patches out of view are
    // left out, large enough that the view holds only a handful.
    static constexpr float kPatchSize = 8.0f;

    explicit StaticBatch(GlState& gl) : gl(gl) {}
    ~StaticBatch();
    StaticBatch(const StaticBatch&) = delete;
    StaticBatch& operator=(const StaticBatch&) = delete;

    // Takes in the instances that have settled, drops those that changed or are no longer in
    // the frame, and sets `merged[i]` for each instance it draws, for the caller to leave out.
    // Only instances with an id take part.
    void Update(const std::vector<MeshInstance>& instances, std::vector<bool>& merged);
    // The patches that may show through `frustum` (all of them without one). Back faces culled;
    // every merged face is wound to face out as the world sees it.
    void Draw(const ViewFrustum* frustum, GLenum frontWinding, RenderStats& stats);
    // Before a mesh is freed: nothing merged from it may stay, and a new mesh at its address must
    // not pass for it.
    void Forget(const MeshData* mesh);

    std::size_t MergedCount() const;
    std::size_t PatchCount() const { return patches.size(); }

private:
    struct Track {
        const MeshData* mesh = nullptr;
        glm::mat4 model{1.0f};
        glm::vec4 tint{1.0f};
        std::uint64_t frame = 0;  // the last frame it was in
        int stillFrames = 0;
        int patch = -1;  // -1: not merged
        std::size_t piece = 0;
        std::size_t index = 0;  // in this frame's instances
    };
    // One merged instance's stretch of its patch's buffers.
    struct Piece {
        std::uint64_t id = 0;
        std::size_t firstVertex = 0, vertexCount = 0;
        std::size_t firstIndex = 0, indexCount = 0;
        bool live = true;
    };
    struct Patch {
        GLuint vertexArray = 0, vertexBuffer = 0, indexBuffer = 0;
        std::vector<MeshVertex> vertices;
        std::vector<std::uint32_t> indices;
        std::vector<Piece> pieces;
        std::size_t liveIndices = 0, liveCount = 0;
        std::size_t uploadedVertices = 0, uploadedIndices = 0;
        std::size_t vertexCapacity = 0, indexCapacity = 0;
        // Index stretches taken out since the last upload (their triangles made degenerate).
        std::size_t clearedFrom = 0, clearedTo = 0;
        glm::vec3 low{0.0f}, high{0.0f};
        float largest = 0;     // the size of its largest piece: the floor's patch draws last
        bool rebuild = false;  // compact and upload everything
    };

    void Merge(std::uint64_t id, Track& track, float size);
    void Unmerge(Track& track);
    void Compact(Patch& patch);
    void Upload(Patch& patch);
    void MakeArrays(Patch& patch);
    int PatchFor(glm::vec3 low, glm::vec3 high);

    GlState& gl;
    std::uint64_t frame = 0;
    std::unordered_map<std::uint64_t, Track> tracks;
    std::vector<Patch> patches;
    std::map<std::pair<int, int>, int> patchAt;
    std::vector<std::uint64_t> settled;  // reused: ids merged this frame, smallest first
    std::vector<float> settledSize;
    std::vector<std::size_t> order;
    GLuint identityBuffer = 0;  // one instance: no transform, no tint
};

}  // namespace host
