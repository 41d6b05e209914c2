/*
 * Draws figures made of several meshes with one instanced call per batch of alike figures. Collect
 * groups neighboring instances that share a figure number, merges their meshes into a model cached
 * by the list of parts, and marks the instances it took. Draw then sends the places and tints of
 * many figures at once as uniforms. Collected figures point into the instance list and the model
 * cache, so the list must stay unchanged, and Forget must not run, between Collect and Draw.
 */
#include "host/platform/gl/figure_batch.h"

#include <algorithm>
#include <cstddef>

#include "host/platform/gl/buffer_offset.h"
#include "host/platform/gl/facing_out.h"
#include "host/platform/gl/instance_layout.h"

namespace host {
namespace {

constexpr int kVectorsPerPart = 4;  // the top three rows of the place, the tint

// The figure program takes a part's place as its top three rows, the last being (0, 0, 0, 1).
bool Affine(const glm::mat4& transform) {
    // glm indexes by column, so [column][3] walks the bottom row. The test is exact because Draw
    // never sends that row.
    return transform[0][3] == 0.0f && transform[1][3] == 0.0f && transform[2][3] == 0.0f &&
           transform[3][3] == 1.0f;
}

}  // namespace

FigureBatch::~FigureBatch() {
    for (auto& entry : models) {
        glDeleteVertexArrays(1, &entry.second.vertexArray);
        glDeleteBuffers(1, &entry.second.vertexBuffer);
        glDeleteBuffers(1, &entry.second.indexBuffer);
    }
}

// Merges the meshes into one vertex and one index buffer. The parts up to `count` must not be
// null, which Collect checks beforehand.
void FigureBatch::Build(Model& model, const Parts& parts, int count) {
    std::vector<MeshVertex> vertices;
    std::vector<std::uint32_t> indices;
    for (int slot = 0; slot < count; ++slot) {
        const MeshData& mesh = *parts[static_cast<std::size_t>(slot)];
        glm::vec3 low(0.0f), high(0.0f);
        if (!mesh.vertices.empty()) {
            low = high = mesh.vertices.front().position;
        }
        for (const MeshVertex& vertex : mesh.vertices) {
            low = glm::min(low, vertex.position);
            high = glm::max(high, vertex.position);
        }
        // Bounds are stored even for a mesh skipped below, so that low and high stay indexed by
        // slot. An empty mesh gets a point at its origin.
        model.low.push_back(low);
        model.high.push_back(high);
        if (!HasSafeTriangles(mesh)) {
            continue;  // drawn as the instanced path would: not at all
        }
        // Shifts the mesh's indices past the vertices already merged: after a mesh of 24 vertices,
        // index 5 becomes 29.
        const auto base = static_cast<std::uint32_t>(vertices.size());
        AppendFacingOut(mesh, mesh.vertices.data(), base, indices);
        for (MeshVertex vertex : mesh.vertices) {
            // Tells the program which part a vertex belongs to, and so which place and tint to
            // use.
            vertex.color.a = static_cast<float>(slot);  // opaque meshes leave alpha unread
            vertices.push_back(vertex);
        }
    }
    // Leaves the model undrawable but cached, so the same parts are not merged again each frame.
    if (indices.empty()) {
        return;
    }
    glGenVertexArrays(1, &model.vertexArray);
    glGenBuffers(1, &model.vertexBuffer);
    glGenBuffers(1, &model.indexBuffer);
    // Bound before the rest because it records the attribute pointers and the index buffer; Draw
    // then needs to bind nothing else.
    gl.BindVertexArray(model.vertexArray);
    gl.BindArrayBuffer(model.vertexBuffer);
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(vertices.size() * sizeof(MeshVertex)),
                 vertices.data(), GL_STATIC_DRAW);
    PointVertexAttributes();
    // The instance attributes stay off: the program reads places from the texture instead.
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, model.indexBuffer);
    glBufferData(GL_ELEMENT_ARRAY_BUFFER,
                 static_cast<GLsizeiptr>(indices.size() * sizeof(std::uint32_t)), indices.data(),
                 GL_STATIC_DRAW);
    gl.Called(12);
    model.indexCount = static_cast<GLsizei>(indices.size());
    model.parts = count;
    model.drawable = true;
}

// Slots past `count` are null and used ones are not, so equal keys also mean equal counts.
FigureBatch::Model& FigureBatch::ModelFor(const Parts& parts, int count) {
    const auto [entry, added] = models.try_emplace(parts);
    if (added) {
        Build(entry->second, parts, count);
    }
    return entry->second;
}

// Instances with figure 0, and figures that cannot be merged, keep their `taken` flag as it was,
// leaving them to be drawn separately.
void FigureBatch::Collect(const std::vector<MeshInstance>& instances, const ViewFrustum* frustum,
                          std::vector<bool>& taken, RenderStats& stats) {
    figures.clear();
    frameInstances = &instances;
    taken.resize(instances.size(), false);
    for (std::size_t i = 0; i < instances.size();) {
        const std::uint32_t figure = instances[i].figure;
        if (figure == 0) {
            ++i;
            continue;
        }
        std::size_t end = i;
        Parts parts{};
        bool usable = true;
        // A run longer than kMaxParts is cut here, and the remainder starts another figure on the
        // next pass.
        while (end < instances.size() && instances[end].figure == figure &&
               end - i < static_cast<std::size_t>(kMaxParts)) {
            const MeshInstance& part = instances[end];
            // A mirrored part would reverse its winding, but a whole batch is drawn with a single
            // front face. One unfit part rules out the whole figure.
            usable = usable && part.mesh != nullptr && !Mirrors(part.model) && Affine(part.model);
            parts[end - i] = part.mesh;
            ++end;
        }
        const std::size_t first = i;
        i = end;
        if (!usable) {
            continue;  // drawn part by part
        }
        const int count = static_cast<int>(end - first);
        const Model& model = ModelFor(parts, count);
        if (!model.drawable) {
            continue;
        }
        // One visible part is enough to draw the whole figure, since its parts share a draw call.
        bool shows = frustum == nullptr;
        for (int slot = 0; slot < count && !shows; ++slot) {
            shows = frustum->MayShow(instances[first + static_cast<std::size_t>(slot)].model,
                                     model.low[static_cast<std::size_t>(slot)],
                                     model.high[static_cast<std::size_t>(slot)]);
        }
        // Marked even when the figure is out of view, or its parts would be drawn separately after
        // being culled here.
        for (std::size_t part = first; part < end; ++part) {
            taken[part] = true;
        }
        if (!shows) {
            stats.culledInstances += count;
            continue;
        }
        figures.push_back({&model, first, count});
    }
    // Brings figures of the same model together so Draw can batch them; within a model they keep
    // the order of the instances.
    std::stable_sort(figures.begin(), figures.end(),
                     [](const Figure& a, const Figure& b) { return a.model < b.model; });
}

void FigureBatch::Draw(ShaderProgram& program, GLenum frontWinding, RenderStats& stats) {
    if (figures.empty()) {
        return;
    }
    const GLint parts = program.Uniform("uParts");
    gl.FrontFace(frontWinding);
    for (std::size_t f = 0; f < figures.size();) {
        const Model& model = *figures[f].model;
        // How many figures fit the uniform array: one of six parts takes 24 vectors, so
        // kPartVectors / 24, rounded down. It must come to at least one, or the loop would not
        // advance.
        const std::size_t perDraw =
            static_cast<std::size_t>(kPartVectors / (model.parts * kVectorsPerPart));
        std::size_t end = f;
        vectors.clear();
        while (end < figures.size() && figures[end].model == &model && end - f < perDraw) {
            for (int slot = 0; slot < model.parts; ++slot) {
                const MeshInstance& part =
                    (*frameInstances)[figures[end].first + static_cast<std::size_t>(slot)];
                // Transposed because glm stores columns, while the program takes rows. With six
                // parts, slot 3 of the third figure starts at vector (2 * 6 + 3) * 4 = 60.
                const glm::mat4 rows = glm::transpose(part.model);
                vectors.insert(vectors.end(), {rows[0], rows[1], rows[2], part.tint});
            }
            ++end;
        }
        program.Set(gl, "uPartsPerFigure", model.parts);
        glUniform4fv(parts, static_cast<GLsizei>(vectors.size()), &vectors.front()[0]);
        gl.BindVertexArray(model.vertexArray);
        glDrawElementsInstanced(GL_TRIANGLES, model.indexCount, GL_UNSIGNED_INT, nullptr,
                                static_cast<GLsizei>(end - f));
        gl.Called(2);
        stats.drawCalls += 1;
        stats.meshDrawCalls += 1;
        // Counts parts rather than figures, as culledInstances does.
        stats.instances += model.parts * static_cast<int>(end - f);
        stats.triangles +=
            static_cast<std::int64_t>(model.indexCount / 3) * static_cast<std::int64_t>(end - f);
        f = end;
    }
}

// Drops every model that includes the mesh. Models are keyed by mesh address, so a new mesh at the
// same address would otherwise be drawn with the old geometry.
void FigureBatch::Forget(const MeshData* mesh) {
    for (auto entry = models.begin(); entry != models.end();) {
        if (std::find(entry->first.begin(), entry->first.end(), mesh) == entry->first.end()) {
            ++entry;
            continue;
        }
        glDeleteVertexArrays(1, &entry->second.vertexArray);
        glDeleteBuffers(1, &entry->second.vertexBuffer);
        glDeleteBuffers(1, &entry->second.indexBuffer);
        entry = models.erase(entry);
        gl.Forget();  // a deleted vertex array's name may come back for another
    }
}

}  // namespace host
