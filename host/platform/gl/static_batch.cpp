/*
 * Copies instances that stand still into shared world-space buffers and draws them patch by patch,
 * so a still thing needs no draw call of its own. Update matches the frame's instances to tracks
 * by id, takes out what changed or left, merges what has settled and sends the altered stretches
 * to the GPU. Each patch keeps its vertices and indices on the CPU too, so removal, compaction and
 * partial uploads never read back from GL. A track names its patch and piece by index and a piece
 * names its track by id, so both sides must change together.
 */
#include "host/platform/gl/static_batch.h"

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <limits>

#include "host/platform/gl/buffer_offset.h"
#include "host/platform/gl/facing_out.h"
#include "host/platform/gl/instance_layout.h"

namespace host {
namespace {

// Below this many indices a patch is never compacted: its holes cost less than re-uploading.
constexpr std::size_t kCompactAbove = 3000;

// The per-instance data the attributes read: four matrix columns and a tint, five vec4 in a row,
// 80 bytes. MakeArrays finds them by offset, so the order and types of the fields matter.
struct IdentityInstance {
    glm::mat4 model{1.0f};
    glm::vec4 tint{1.0f};
};

// The world-space copy of one instance, as the mesh program would place and tint it: the same
// products in the same order, so the merged picture is the instanced one.
void Place(const MeshData& mesh, const glm::mat4& model, glm::vec4 tint,
           std::vector<MeshVertex>& out) {
    // The upper 3x3 leaves the translation out, which must move positions but not normals. Below,
    // the tint's alpha is ignored and the vertex keeps its own.
    const glm::mat3 turn(model);
    for (const MeshVertex& vertex : mesh.vertices) {
        const glm::vec4 world = model * glm::vec4(vertex.position, 1.0f);
        out.push_back({glm::vec3(world), turn * vertex.normal,
                       glm::vec4(glm::vec3(vertex.color) * glm::vec3(tint), vertex.color.a)});
    }
}

// Across its vertices as placed (the stored bounds may be stale or missing), as the instanced
// path measures a group.
float SizeOf(const MeshData& mesh, const glm::mat4& model) {
    // The box is taken in the mesh's own space and its diagonal goes through the model afterwards:
    // a 2 by 1 by 2 box has a diagonal of 3, and at scale 3 it measures 9. front() needs at least
    // one vertex.
    glm::vec3 low = mesh.vertices.front().position, high = low;
    for (const MeshVertex& vertex : mesh.vertices) {
        low = glm::min(low, vertex.position);
        high = glm::max(high, vertex.position);
    }
    // The small addition keeps the size above zero even when all vertices share one point.
    return glm::length(glm::mat3(model) * (high - low)) + 1e-6f;
}

}  // namespace

// The GL names are deleted here because Patch has no destructor: the vector can then move patches
// as it grows without their buffers being deleted. The GL context must still be current.
StaticBatch::~StaticBatch() {
    for (Patch& patch : patches) {
        glDeleteVertexArrays(1, &patch.vertexArray);
        glDeleteBuffers(1, &patch.vertexBuffer);
        glDeleteBuffers(1, &patch.indexBuffer);
    }
    if (identityBuffer) {
        glDeleteBuffers(1, &identityBuffer);
    }
}

std::size_t StaticBatch::MergedCount() const {
    std::size_t count = 0;
    for (const Patch& patch : patches) {
        count += patch.liveCount;
    }
    return count;
}

// Removals happen during the walk, merges after it and uploads last, so a patch that loses and
// gains pieces in one frame is brought up to date once.
void StaticBatch::Update(const std::vector<MeshInstance>& instances, std::vector<bool>& merged) {
    ++frame;
    merged.assign(instances.size(), false);
    settled.clear();
    settledSize.clear();
    std::size_t seen = 0;  // tracks found this frame
    for (std::size_t i = 0; i < instances.size(); ++i) {
        const MeshInstance& instance = instances[i];
        // Without an id there is nothing to recognise it by next frame, so its flag stays false
        // and the caller draws it.
        if (instance.id == 0 || instance.mesh == nullptr) {
            continue;
        }
        auto [entry, added] = tracks.try_emplace(instance.id);
        Track& track = entry->second;
        if (!added && track.frame == frame) {
            // Two instances under one id cannot be told apart from frame to frame.
            Unmerge(track);
            // The first of the two may have been flagged earlier in this walk. track.index still
            // names it, so clearing the flag leaves both to the caller.
            merged[track.index] = false;
            // Parks the track: -1 is skipped below until the mesh, place or tint differs from the
            // stored one, which starts the count again at 0. It also stops the merge further down
            // if the id had settled earlier in this walk.
            track.stillFrames = -1;
            continue;
        }
        // Any difference in the matrix or tint counts as a change. The mesh is compared by address
        // alone, which is why Forget must run before an address can be used again.
        const bool same = !added && track.mesh == instance.mesh && track.model == instance.model &&
                          track.tint == instance.tint;
        track.frame = frame;
        track.index = i;
        ++seen;
        // A new or changed instance starts at 0, and the count rises by one for each later frame
        // without change. First seen in frame 1, it reaches 30 and is merged in frame 31.
        if (!same) {
            Unmerge(track);
            track.mesh = instance.mesh;
            track.model = instance.model;
            track.tint = instance.tint;
            track.stillFrames = 0;
            continue;
        }
        if (track.stillFrames < 0) {
            continue;
        }
        // Once merged, the first test fails and the count stands still.
        if (track.patch < 0 && ++track.stillFrames >= kSettleFrames) {
            if (!HasSafeTriangles(*track.mesh)) {
                track.stillFrames = -1;  // the instanced path leaves it out, as it should
                continue;
            }
            settled.push_back(instance.id);
            settledSize.push_back(SizeOf(*track.mesh, track.model));
        }
        // Also true for what settled just now: its merge comes later in this call, before the
        // caller can act on the flag.
        merged[i] = track.patch >= 0 || track.stillFrames >= kSettleFrames;
    }
    // Most frames every tracked thing is still there, and the walk over them all is skipped.
    for (auto entry = tracks.begin(); seen != tracks.size() && entry != tracks.end();) {
        if (entry->second.frame != frame) {
            Unmerge(entry->second);
            entry = tracks.erase(entry);
        } else {
            ++entry;
        }
    }
    // Small things first and the floor last, as the instanced path draws them: what a station
    // hides of the floor then fails the depth test instead of being shaded and painted over.
    order.resize(settled.size());
    for (std::size_t i = 0; i < order.size(); ++i) {
        order[i] = i;
    }
    // Positions are sorted instead of the ids, so settled and settledSize keep matching. Equal
    // sizes stay in the order of the frame.
    std::stable_sort(order.begin(), order.end(), [this](std::size_t a, std::size_t b) {
        return settledSize[a] < settledSize[b];
    });
    for (const std::size_t at : order) {
        // The lookup finds an existing track: a settled id was seen this frame, so the walk above
        // kept it.
        Track& track = tracks[settled[at]];
        if (track.stillFrames >= kSettleFrames) {  // not found twice after it settled
            Merge(settled[at], track, settledSize[at]);
        }
    }
    for (Patch& patch : patches) {
        Upload(patch);
    }
}

// The centre of the box picks the cell, so a piece may reach over its edge and the patch's bounds
// grow with it. Rounding is downwards: a centre at x = -3 gives cell -1 and one at 9 gives cell 1,
// where plain truncation would put everything from -8 to 8 into cell 0. All wide things share the
// one kLarge patch.
int StaticBatch::PatchFor(glm::vec3 low, glm::vec3 high) {
    // What is wider than a patch (the floors, the long walls) goes into a patch of its own:
    // in another, it would stretch that patch's bounds over the hall, and the patch, and all the
    // small things in it, would never be left out.
    constexpr int kLarge = std::numeric_limits<int>::max();
    const glm::vec3 center = (low + high) * 0.5f;
    const bool large = std::max(high.x - low.x, high.z - low.z) > kPatchSize;
    const std::pair<int, int> cell =
        large ? std::pair<int, int>(kLarge, kLarge)
              : std::pair<int, int>(static_cast<int>(std::floor(center.x / kPatchSize)),
                                    static_cast<int>(std::floor(center.z / kPatchSize)));
    // The size before appending is the index the new patch will have. Patches are not removed,
    // even when empty, so indices held by the map and the tracks stay valid.
    const auto [entry, added] = patchAt.try_emplace(cell, static_cast<int>(patches.size()));
    if (added) {
        patches.emplace_back();
        MakeArrays(patches.back());
    }
    return entry->second;
}

void StaticBatch::Merge(std::uint64_t id, Track& track, float size) {
    std::vector<MeshVertex> placed;
    placed.reserve(track.mesh->vertices.size());
    Place(*track.mesh, track.model, track.tint, placed);
    glm::vec3 low = placed.front().position, high = low;
    for (const MeshVertex& vertex : placed) {
        low = glm::min(low, vertex.position);
        high = glm::max(high, vertex.position);
    }
    // PatchFor may grow the vector, so the reference is taken after it returns.
    const int at = PatchFor(low, high);
    Patch& patch = patches[static_cast<std::size_t>(at)];
    // Unmerge does not shrink the bounds, so an empty patch starts from this piece's box instead
    // of widening an outdated one.
    if (patch.liveCount == 0) {
        patch.low = low;
        patch.high = high;
    } else {
        patch.low = glm::min(patch.low, low);
        patch.high = glm::max(patch.high, high);
    }
    patch.largest = std::max(patch.largest, size);
    Piece piece;
    piece.id = id;
    piece.firstVertex = patch.vertices.size();
    piece.vertexCount = placed.size();
    piece.firstIndex = patch.indices.size();
    // The indices count from the start of the patch's vertices, so firstVertex is read before the
    // placed vertices are appended. The index count is then measured from what was added.
    AppendFacingOut(*track.mesh, placed.data(), static_cast<std::uint32_t>(piece.firstVertex),
                    patch.indices);
    piece.indexCount = patch.indices.size() - piece.firstIndex;
    patch.vertices.insert(patch.vertices.end(), placed.begin(), placed.end());
    patch.liveIndices += piece.indexCount;
    patch.liveCount += 1;
    track.patch = at;
    track.piece = patch.pieces.size();
    patch.pieces.push_back(piece);
}

// Works on the CPU copy alone; the change reaches GL at the next Upload. The vertices stay behind
// as a hole until Compact, and a track that is not merged is left as it is.
void StaticBatch::Unmerge(Track& track) {
    if (track.patch < 0) {
        return;
    }
    Patch& patch = patches[static_cast<std::size_t>(track.patch)];
    Piece& piece = patch.pieces[track.piece];
    track.patch = -1;
    piece.live = false;
    patch.liveIndices -= piece.indexCount;
    patch.liveCount -= 1;
    // Every corner on one vertex: the triangles stay in the buffer but cover no pixel.
    const auto end = piece.firstIndex + piece.indexCount;
    std::fill(patch.indices.begin() + static_cast<std::ptrdiff_t>(piece.firstIndex),
              patch.indices.begin() + static_cast<std::ptrdiff_t>(end),
              static_cast<std::uint32_t>(piece.firstVertex));
    // A piece that was never uploaded needs no mark, since its flattened indices go out with the
    // new tail.
    if (piece.firstIndex < patch.uploadedIndices) {
        if (patch.clearedFrom == patch.clearedTo) {
            patch.clearedFrom = piece.firstIndex;
            patch.clearedTo = end;
        } else {
            // One range covers all removals: 300 to 600 and then 1500 to 1800 become 300 to 1800.
            // The live indices between are sent again unchanged.
            patch.clearedFrom = std::min(patch.clearedFrom, piece.firstIndex);
            patch.clearedTo = std::max(patch.clearedTo, end);
        }
    }
    // With 6000 indices of which 2900 are live the patch is rebuilt, but one of 2000 is left alone
    // even when nothing in it is live. Setting a flag lets many removals share one compaction.
    if (patch.indices.size() > kCompactAbove && patch.liveIndices * 2 < patch.indices.size()) {
        patch.rebuild = true;
    }
}

void StaticBatch::Forget(const MeshData* mesh) {
    for (auto entry = tracks.begin(); entry != tracks.end();) {
        if (entry->second.mesh == mesh) {
            Unmerge(entry->second);
            entry = tracks.erase(entry);
        } else {
            ++entry;
        }
    }
    // Uploaded here without waiting for Update, so a Draw in between no longer shows the mesh.
    for (Patch& patch : patches) {
        Upload(patch);
    }
}

// Copies the live pieces, in their old order, to the front of new arrays and measures the bounds
// afresh. If none is live the old bounds remain, but Draw skips such a patch and the next Merge
// replaces them.
void StaticBatch::Compact(Patch& patch) {
    std::vector<MeshVertex> vertices;
    std::vector<std::uint32_t> indices;
    std::vector<Piece> pieces;
    bool first = true;
    for (const Piece& piece : patch.pieces) {
        if (!piece.live) {
            continue;
        }
        Piece moved = piece;
        moved.firstVertex = vertices.size();
        moved.firstIndex = indices.size();
        const auto from = patch.vertices.begin() + static_cast<std::ptrdiff_t>(piece.firstVertex);
        vertices.insert(vertices.end(), from,
                        from + static_cast<std::ptrdiff_t>(piece.vertexCount));
        // Each index moves by as much as its piece's vertices did: index 130 of a piece that began
        // at 120 and now begins at 40 becomes 50.
        for (std::size_t i = 0; i < piece.indexCount; ++i) {
            indices.push_back(patch.indices[piece.firstIndex + i] -
                              static_cast<std::uint32_t>(piece.firstVertex) +
                              static_cast<std::uint32_t>(moved.firstVertex));
        }
        for (std::size_t v = moved.firstVertex; v < vertices.size(); ++v) {
            patch.low = first ? vertices[v].position : glm::min(patch.low, vertices[v].position);
            patch.high = first ? vertices[v].position : glm::max(patch.high, vertices[v].position);
            first = false;
        }
        // The track must learn the piece's new place, or a later Unmerge would flatten another
        // piece. A live piece has a track, because tracks are unmerged before they are erased.
        tracks[piece.id].piece = pieces.size();
        pieces.push_back(moved);
    }
    patch.vertices = std::move(vertices);
    patch.indices = std::move(indices);
    patch.pieces = std::move(pieces);
    patch.uploadedVertices = patch.uploadedIndices = 0;
    patch.vertexCapacity = patch.indexCapacity = 0;  // upload all afresh
    patch.rebuild = false;
}

// Sends what differs from the GPU's copy, and makes no GL call when nothing does.
void StaticBatch::Upload(Patch& patch) {
    if (patch.rebuild) {
        Compact(patch);
    }
    const bool grown = patch.uploadedVertices != patch.vertices.size() ||
                       patch.uploadedIndices != patch.indices.size();
    if (!grown && patch.clearedFrom == patch.clearedTo) {
        return;
    }
    gl.BindVertexArray(patch.vertexArray);  // the element buffer is the vertex array's
    gl.BindArrayBuffer(patch.vertexBuffer);
    if (patch.vertices.size() > patch.vertexCapacity ||
        patch.indices.size() > patch.indexCapacity) {
        // Room to grow, so the next station to open does not move the whole patch again.
        patch.vertexCapacity = patch.vertices.size() + patch.vertices.size() / 2;
        // With 1200 indices there is room for 1800. If either buffer is too small both are
        // allocated again.
        patch.indexCapacity = patch.indices.size() + patch.indices.size() / 2;
        glBufferData(GL_ARRAY_BUFFER,
                     static_cast<GLsizeiptr>(patch.vertexCapacity * sizeof(MeshVertex)), nullptr,
                     GL_STATIC_DRAW);
        glBufferData(GL_ELEMENT_ARRAY_BUFFER,
                     static_cast<GLsizeiptr>(patch.indexCapacity * sizeof(std::uint32_t)), nullptr,
                     GL_STATIC_DRAW);
        gl.Called(2);
        // New storage starts without the old contents, so everything counts as not yet sent, and
        // that covers the cleared range too.
        patch.uploadedVertices = patch.uploadedIndices = 0;
        patch.clearedFrom = patch.clearedTo = 0;
    }
    if (patch.uploadedVertices < patch.vertices.size()) {
        glBufferSubData(GL_ARRAY_BUFFER,
                        static_cast<GLintptr>(patch.uploadedVertices * sizeof(MeshVertex)),
                        static_cast<GLsizeiptr>((patch.vertices.size() - patch.uploadedVertices) *
                                                sizeof(MeshVertex)),
                        patch.vertices.data() + patch.uploadedVertices);
        gl.Called();
    }
    // What was taken out and what was added are one stretch when they meet.
    std::size_t from = patch.uploadedIndices;
    // With 900 indices uploaded and 1200 present, a cleared 300 to 600 goes out by itself,
    // followed by 900 to 1200. A cleared 600 to 900 touches the tail, and one call sends 600 to
    // 1200.
    if (patch.clearedFrom != patch.clearedTo) {
        from = std::min(from, patch.clearedFrom);
        if (patch.clearedTo < patch.uploadedIndices) {
            glBufferSubData(GL_ELEMENT_ARRAY_BUFFER,
                            static_cast<GLintptr>(patch.clearedFrom * sizeof(std::uint32_t)),
                            static_cast<GLsizeiptr>((patch.clearedTo - patch.clearedFrom) *
                                                    sizeof(std::uint32_t)),
                            patch.indices.data() + patch.clearedFrom);
            gl.Called();
            from = patch.uploadedIndices;
        }
    }
    if (from < patch.indices.size()) {
        glBufferSubData(
            GL_ELEMENT_ARRAY_BUFFER, static_cast<GLintptr>(from * sizeof(std::uint32_t)),
            static_cast<GLsizeiptr>((patch.indices.size() - from) * sizeof(std::uint32_t)),
            patch.indices.data() + from);
        gl.Called();
    }
    patch.uploadedVertices = patch.vertices.size();
    patch.uploadedIndices = patch.indices.size();
    patch.clearedFrom = patch.clearedTo = 0;
}

// Records a patch's attribute layout once, so Draw needs to bind nothing but the vertex array. An
// attribute pointer keeps the array buffer bound at the time of the call, so each buffer is bound
// before its pointers are set.
void StaticBatch::MakeArrays(Patch& patch) {
    if (!identityBuffer) {
        const IdentityInstance identity;
        glGenBuffers(1, &identityBuffer);
        gl.BindArrayBuffer(identityBuffer);
        glBufferData(GL_ARRAY_BUFFER, sizeof(identity), &identity, GL_STATIC_DRAW);
        gl.Called(2);
    }
    glGenVertexArrays(1, &patch.vertexArray);
    glGenBuffers(1, &patch.vertexBuffer);
    glGenBuffers(1, &patch.indexBuffer);
    gl.BindVertexArray(patch.vertexArray);
    gl.BindArrayBuffer(patch.vertexBuffer);
    PointVertexAttributes();
    // The mesh program's instance attributes all read the one identity instance.
    gl.BindArrayBuffer(identityBuffer);
    // Columns 0 to 3 are the matrix at bytes 0, 16, 32 and 48, and column 4 is the tint at 64. A
    // divisor of 1 keeps all vertices of the single instance on the same values.
    for (GLuint column = 0; column < 5; ++column) {
        glEnableVertexAttribArray(kModelAttribute + column);
        glVertexAttribDivisor(kModelAttribute + column, 1);
        glVertexAttribPointer(kModelAttribute + column, 4, GL_FLOAT, GL_FALSE,
                              sizeof(IdentityInstance), BufferOffset(column * sizeof(glm::vec4)));
    }
    // The vertex array remembers this binding, so it must still be bound here.
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, patch.indexBuffer);
    gl.Called(25);
}

// Selects no shader program, so the caller must have the mesh program in use. The bounds are
// already in world space, hence the identity matrix in the frustum test.
void StaticBatch::Draw(const ViewFrustum* frustum, GLenum frontWinding, RenderStats& stats) {
    static const glm::mat4 kIdentity(1.0f);
    order.resize(patches.size());
    for (std::size_t i = 0; i < order.size(); ++i) {
        order[i] = i;
    }
    // Sorted here as well because patches are created in whatever order things settle. The order
    // array is shared with Update, which refills it for itself.
    std::stable_sort(order.begin(), order.end(), [this](std::size_t a, std::size_t b) {
        return patches[a].largest < patches[b].largest;
    });
    for (const std::size_t at : order) {
        const Patch& patch = patches[at];
        if (patch.liveCount == 0 ||
            (frustum != nullptr && !frustum->MayShow(kIdentity, patch.low, patch.high))) {
            continue;
        }
        gl.FrontFace(frontWinding);
        gl.BindVertexArray(patch.vertexArray);
        // The whole index range is drawn, flattened holes included, while the statistics below
        // count just the live part. It is an instanced call with a count of 1 because the model
        // and tint come from per-instance attributes.
        glDrawElementsInstanced(GL_TRIANGLES, static_cast<GLsizei>(patch.indices.size()),
                                GL_UNSIGNED_INT, nullptr, 1);
        gl.Called();
        stats.drawCalls += 1;
        stats.meshDrawCalls += 1;
        stats.instances += static_cast<int>(patch.liveCount);
        stats.triangles += static_cast<std::int64_t>(patch.liveIndices / 3);
    }
}

}  // namespace host
