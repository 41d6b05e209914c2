/*
 * Draws meshes as small pictures into the cells of one texture, and saves and reloads those
 * pictures as a file. Reserve gives a mesh its cell; IconFor fills the cell on first use, from the
 * baked runs if TakeBaked accepted some, otherwise by drawing the mesh large and filtering it
 * down. Bake reads the cells back and writes them packed under a name hashed from what went into
 * them, and ReadBaked finds that file again by the same hash. Cell order ties these together, so
 * meshes must be reserved in the same order when baking and when loading. GL is called directly
 * here, hence the Forget calls around the drawing.
 */
#include "host/platform/gl/icon_atlas.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <glm/gtc/matrix_transform.hpp>
#include <limits>
#include <vector>

#include "host/platform/gl/render_shaders.h"
#include "host/render/projection.h"

namespace host {
namespace {

// Raised whenever the way an icon is drawn changes in a way the key cannot see (the shaders,
// the framing).
constexpr std::uint64_t kBakeFormat = 4;

// The result depends on how the data is split between calls: eight bytes in one Add are mixed as a
// word, but two Adds of four are mixed byte by byte. Changing the order or size of the Adds
// therefore changes the names of baked files.
struct Hash64 {
    std::uint64_t value = 0xcbf29ce484222325ull;
    void Add(const void* data, std::size_t bytes) {
        const auto* from = static_cast<const unsigned char*>(data);
        std::size_t i = 0;
        for (; i + 8 <= bytes; i += 8) {  // a word at a time: the meshes hold megabytes
            std::uint64_t word = 0;
            std::memcpy(&word, from + i, 8);
            value = (value ^ word) * 0x100000001b3ull;
            // Multiplying carries bits upwards only, so the high bits are folded back down to
            // reach the low ones too.
            value ^= value >> 29;
        }
        for (; i < bytes; ++i) {
            value = (value ^ from[i]) * 0x100000001b3ull;
        }
    }
};

// Nearly three quarters of a cell is clear, so each is kept as runs: a count of clear pixels,
// a count of pixels that follow as they are, those pixels; repeated to the cell's end.
void PutCount(std::vector<std::uint8_t>& out, std::uint32_t count) {
    // Low byte first, whatever the machine's own order: 300 is written as 44, 1, 0, 0. CountAt
    // reads it back the same way.
    for (int shift = 0; shift < 32; shift += 8) {
        out.push_back(static_cast<std::uint8_t>(count >> shift));
    }
}

std::uint32_t CountAt(const std::uint8_t* at) {
    std::uint32_t count = 0;
    for (int shift = 0; shift < 32; shift += 8) {
        count |= static_cast<std::uint32_t>(*at++) << shift;
    }
    return count;
}

// Appends to `out`, so Bake can gather the cells in one buffer. Ten pixels with four clear, three
// drawn and three clear give the counts 4 and 3, twelve bytes of pixels, then the counts 3 and 0:
// 28 bytes in all. Any colour under zero alpha is dropped and comes back as zeros.
void Pack(const std::vector<std::uint8_t>& pixels, std::vector<std::uint8_t>& out) {
    const std::size_t count = pixels.size() / 4;
    std::size_t at = 0;
    while (at < count) {
        std::size_t clear = at;
        // The pixel at `at` is either clear or not, so one of the two scans moves forward and the
        // outer loop ends.
        while (clear < count && pixels[clear * 4 + 3] == 0) {
            ++clear;
        }
        std::size_t kept = clear;
        while (kept < count && pixels[kept * 4 + 3] != 0) {
            ++kept;
        }
        PutCount(out, static_cast<std::uint32_t>(clear - at));
        PutCount(out, static_cast<std::uint32_t>(kept - clear));
        out.insert(out.end(), pixels.begin() + static_cast<std::ptrdiff_t>(clear * 4),
                   pixels.begin() + static_cast<std::ptrdiff_t>(kept * 4));
        at = kept;
    }
}

// False unless the runs from `from` to `to` fill `pixels` exactly.
bool Unpack(const std::uint8_t* from, const std::uint8_t* to, std::vector<std::uint8_t>& pixels) {
    const std::size_t count = pixels.size() / 4;
    std::size_t at = 0;
    while (at < count) {
        // The two counts of a run take eight bytes.
        if (to - from < 8) {
            return false;
        }
        const std::size_t clear = CountAt(from);
        const std::size_t kept = CountAt(from + 4);
        from += 8;
        // The counts come from a file, so the run is checked against the room left in the cell and
        // the bytes left in the buffer before it is written.
        if (clear + kept > count - at || static_cast<std::size_t>(to - from) < kept * 4) {
            return false;
        }
        std::fill(pixels.begin() + static_cast<std::ptrdiff_t>(at * 4),
                  pixels.begin() + static_cast<std::ptrdiff_t>((at + clear) * 4), 0);
        at += clear;
        std::memcpy(pixels.data() + at * 4, from, kept * 4);
        from += kept * 4;
        at += kept;
    }
    // Bytes left over mean the runs belong to something else. On a false return `pixels` may be
    // partly filled and must not be used.
    return from == to;
}

}  // namespace

IconAtlas::~IconAtlas() {
    if (texture) {
        glDeleteTextures(1, &texture);
    }
    const GLuint framebuffers[] = {atlasFramebuffer, workFramebuffer};
    // Init makes both framebuffers in the same pass, so one test stands for the two.
    if (atlasFramebuffer) {
        glDeleteFramebuffers(2, framebuffers);
    }
    if (workTexture) {
        glDeleteTextures(1, &workTexture);
    }
    if (workDepth) {
        glDeleteRenderbuffers(1, &workDepth);
    }
    if (downsampleArray) {
        glDeleteVertexArrays(1, &downsampleArray);
    }
}

// The shader is built before any texture exists, so if that fails `texture` stays zero and IconFor
// answers -1. A refused framebuffer is found later, and what was made by then is left to the
// destructor.
bool IconAtlas::Init(std::string* error) {
    const ShaderSource& source = DownsampleShaderSource();
    if (!downsample.Build(source.name, ShaderProgram::VersionLine(), source.vertex, source.fragment,
                          error)) {
        return false;
    }
    glGenVertexArrays(1, &downsampleArray);
    glGenTextures(1, &texture);
    glBindTexture(GL_TEXTURE_2D, texture);
    // Cleared through its framebuffer below: uploading four megabytes of zeros from memory
    // took a software driver some six milliseconds of the start.
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, kSize, kSize, 0, GL_RGBA, GL_UNSIGNED_BYTE, nullptr);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);

    glGenFramebuffers(1, &atlasFramebuffer);
    glBindFramebuffer(GL_FRAMEBUFFER, atlasFramebuffer);
    glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, texture, 0);
    const bool atlasOk = glCheckFramebufferStatus(GL_FRAMEBUFFER) == GL_FRAMEBUFFER_COMPLETE;
    if (atlasOk) {
        glViewport(0, 0, kSize, kSize);
        // A clear obeys the scissor box and the colour mask, so both are opened first. Without the
        // clear the cells would hold undefined pixels, as the texture was made without data.
        glDisable(GL_SCISSOR_TEST);
        glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
        glClearColor(0.0f, 0.0f, 0.0f, 0.0f);
        glClear(GL_COLOR_BUFFER_BIT);
    }

    // Icons are drawn at twice the cell size and filtered down, which smooths their edges
    // without needing multisampled targets. The filtering is a draw of our own rather than a
    // framebuffer blit: a software rasteriser builds its blit shaders on the first one, which
    // held the first frame back by some fifty milliseconds.
    const int workSize = kCell * kSupersample;
    glGenTextures(1, &workTexture);
    glBindTexture(GL_TEXTURE_2D, workTexture);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, workSize, workSize, 0, GL_RGBA, GL_UNSIGNED_BYTE,
                 nullptr);
    // Render relies on linear filtering of this texture to average the work pixels.
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    glBindTexture(GL_TEXTURE_2D, 0);
    glGenRenderbuffers(1, &workDepth);
    glBindRenderbuffer(GL_RENDERBUFFER, workDepth);
    glRenderbufferStorage(GL_RENDERBUFFER, GL_DEPTH_COMPONENT24, workSize, workSize);
    glGenFramebuffers(1, &workFramebuffer);
    glBindFramebuffer(GL_FRAMEBUFFER, workFramebuffer);
    glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, workTexture, 0);
    glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_RENDERBUFFER, workDepth);
    const bool workOk = glCheckFramebufferStatus(GL_FRAMEBUFFER) == GL_FRAMEBUFFER_COMPLETE;
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    if (!atlasOk || !workOk) {
        if (error) {
            *error = "icon atlas: the driver refuses an offscreen framebuffer";
        }
        return false;
    }
    return true;
}

// Gives the mesh's cell number, reserving and filling the cell on first use. The answer is -1 for
// a null or empty mesh, before Init, or when the cells have run out. `look` counts only the first
// time: a later call with another look gets the picture already drawn.
int IconAtlas::IconFor(const MeshData* mesh, const RenderLook& look) {
    if (!mesh || mesh->indices.empty() || !texture) {
        return -1;
    }
    auto found = iconOf.find(mesh);
    if (found == iconOf.end()) {
        Reserve(mesh);
        // Reserve refuses silently when the atlas is full, so the map is asked again.
        found = iconOf.find(mesh);
        if (found == iconOf.end()) {
            return -1;
        }
    }
    const int icon = found->second;
    if (!drawn[static_cast<std::size_t>(icon)]) {
        // Marked before the attempt, so a cell is filled once whichever way it goes.
        drawn[static_cast<std::size_t>(icon)] = true;
        if (!UploadBaked(icon)) {
            Render(*mesh, icon, look);
        }
    }
    return icon;
}

// The number given out is the index into `placed` and `drawn`, so the three containers must grow
// together. Bake reads the meshes again through `placed`, so they must still be alive then.
// Repeated meshes keep their first cell.
void IconAtlas::Reserve(const MeshData* mesh) {
    if (!mesh || mesh->indices.empty() || count >= kCapacity || iconOf.count(mesh) != 0) {
        return;
    }
    iconOf.emplace(mesh, count++);
    placed.push_back(mesh);
    drawn.push_back(false);
}

// Icon kColumns + 2 sits in column 2 of row 1. The corners are in texels, not fractions of the
// texture.
bool IconAtlas::CellOf(int icon, Cell& cell) const {
    if (icon < 0 || icon >= count) {
        return false;
    }
    const glm::vec2 corner(static_cast<float>(icon % kColumns * kCell),
                           static_cast<float>(icon / kColumns * kCell));
    // GL stores the rendered picture bottom row first.
    cell.topLeft = corner + glm::vec2(0.0f, kCell);
    // The top corner has the larger y: icon 0 runs from (0, kCell) at its top left to (kCell, 0)
    // at its bottom right, which turns the picture upright.
    cell.bottomRight = corner + glm::vec2(kCell, 0.0f);
    return true;
}

// Draws into whatever framebuffer is bound, which needs colour and depth of `size` pixels square.
// It leaves the GL state changed, so callers forget `gl`'s copy before and after.
void IconAtlas::DrawFramed(const MeshData& mesh, int size, const RenderLook& look) {
    const glm::vec3 centre = (mesh.boundsMin + mesh.boundsMax) * 0.5f;
    // For a box of 2 by 2 by 2 the radius is 1.73 and the camera stands 5.2 from the centre. The
    // floor keeps a mesh without extent from putting the camera on its own target.
    const float radius = std::max(glm::length(mesh.boundsMax - mesh.boundsMin) * 0.5f, 1e-3f);
    // From the front, a little to the right and above: the way a shop shows its pieces.
    const glm::vec3 forward = glm::normalize(glm::vec3(-0.55f, -0.6f, 1.0f));
    CameraView camera;
    camera.rotation = LookRotation(forward);
    camera.position = centre - forward * (radius * 3.0f);
    const glm::mat4 view = ViewMatrix(camera);

    // Fit the picture to the mesh's silhouette box rather than its bounding sphere, so flat
    // and tall items fill their cell alike.
    glm::vec3 low(std::numeric_limits<float>::max());
    glm::vec3 high(std::numeric_limits<float>::lowest());
    // The three bits of `corner` choose the low or high side on each axis: 5 is high x, low y,
    // high z.
    for (int corner = 0; corner < 8; ++corner) {
        const glm::vec3 local((corner & 1) ? mesh.boundsMax.x : mesh.boundsMin.x,
                              (corner & 2) ? mesh.boundsMax.y : mesh.boundsMin.y,
                              (corner & 4) ? mesh.boundsMax.z : mesh.boundsMin.z);
        const glm::vec3 eye = glm::vec3(view * glm::vec4(local, 1.0f));
        low = glm::min(low, eye);
        high = glm::max(high, eye);
    }
    const glm::vec2 middle = (glm::vec2(low) + glm::vec2(high)) * 0.5f;
    // The larger side decides, since the picture is square, and 1.08 leaves a margin. A silhouette
    // 2 wide and 1 high gives a half of 1.08, so it spans 2 of the 2.16 units across.
    const float half = std::max(std::max(high.x - low.x, high.y - low.y) * 0.5f * 1.08f, 1e-3f);
    // The eye looks along negative z, so the nearest corner has the highest z. The box's corners
    // lie between two and four radii ahead, and the extra radius at each end keeps the near and
    // far planes clear of them.
    const glm::mat4 projection =
        glm::orthoRH_NO(middle.x - half, middle.x + half, middle.y - half, middle.y + half,
                        std::max(-high.z - radius, 1e-3f), -low.z + radius);

    // Every state the drawing leans on is set here, as nothing is known of what ran before. The
    // depth and colour masks must be on before the clear, which obeys them.
    glViewport(0, 0, size, size);
    glDisable(GL_SCISSOR_TEST);
    glDisable(GL_BLEND);
    glDisable(GL_CULL_FACE);
    glEnable(GL_DEPTH_TEST);
    glDepthFunc(GL_LEQUAL);
    glDepthMask(GL_TRUE);
    glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
    // Transparent black marks the background: Pack later drops pixels by their zero alpha.
    glClearColor(0.0f, 0.0f, 0.0f, 0.0f);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    batcher.Bind(projection * view, camera.position, look, false);
    // Thrown away, so that icons do not show in the frame's own figures.
    RenderStats ignored;
    // The identity matrix keeps the mesh in its own coordinates, in which its bounds were just
    // framed.
    batcher.DrawOne(mesh, glm::mat4(1.0f), glm::vec4(1.0f), ignored);
}

// Draws the mesh into the work texture, then filters that into the icon's cell. The viewport is
// put back, but framebuffer 0 is left bound, so a caller drawing elsewhere must bind its own
// target again.
void IconAtlas::Render(const MeshData& mesh, int icon, const RenderLook& look) {
    // The direct calls that follow would leave the copy out of date, and `downsample.Use` would
    // then skip a bind that is needed.
    gl.Forget();
    GLint previousViewport[4] = {0, 0, 0, 0};
    glGetIntegerv(GL_VIEWPORT, previousViewport);

    const int workSize = kCell * kSupersample;
    glBindFramebuffer(GL_FRAMEBUFFER, workFramebuffer);
    DrawFramed(mesh, workSize, look);

    const int x = icon % kColumns * kCell;
    const int y = icon / kColumns * kCell;
    // Each cell pixel's centre falls where four work texels meet, so linear filtering there
    // is their plain average.
    glBindFramebuffer(GL_FRAMEBUFFER, atlasFramebuffer);
    // The viewport confines the draw to this cell and leaves the neighbours alone. Blending is
    // still off from DrawFramed, so the picture replaces what the cell held.
    glViewport(x, y, kCell, kCell);
    glDisable(GL_DEPTH_TEST);
    downsample.Use(gl);
    glActiveTexture(GL_TEXTURE0);
    glBindTexture(GL_TEXTURE_2D, workTexture);
    glUniform1i(downsample.Uniform("uPicture"), 0);
    // A core context draws nothing without a vertex array bound, even though this one has no
    // attributes and the vertex program must place the three corners itself.
    glBindVertexArray(downsampleArray);
    glDrawArrays(GL_TRIANGLES, 0, 3);
    glBindVertexArray(0);
    glBindTexture(GL_TEXTURE_2D, 0);
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    glViewport(previousViewport[0], previousViewport[1], previousViewport[2], previousViewport[3]);
    gl.Forget();
}

// Makes one picture of any size up to 4096 in buffers of its own, without touching the atlas. The
// result is RGBA, top row first, with colour not multiplied by alpha; it is empty for an empty
// mesh, a size out of range or a refused framebuffer.
std::vector<std::uint8_t> IconAtlas::Picture(const MeshData& mesh, int size,
                                             const RenderLook& look) {
    if (mesh.indices.empty() || size <= 0 || size > 4096) {
        return {};
    }
    const int work = size * kSupersample;
    GLuint renderbuffers[3] = {0, 0, 0};  // work colour, work depth, final colour
    GLuint framebuffers[2] = {0, 0};      // work, final
    glGenRenderbuffers(3, renderbuffers);
    glGenFramebuffers(2, framebuffers);
    const std::pair<GLenum, int> storage[3] = {
        {GL_RGBA8, work}, {GL_DEPTH_COMPONENT24, work}, {GL_RGBA8, size}};
    for (int i = 0; i < 3; ++i) {
        glBindRenderbuffer(GL_RENDERBUFFER, renderbuffers[i]);
        glRenderbufferStorage(GL_RENDERBUFFER, storage[i].first, storage[i].second,
                              storage[i].second);
    }
    glBindFramebuffer(GL_FRAMEBUFFER, framebuffers[1]);
    glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_RENDERBUFFER,
                              renderbuffers[2]);
    bool complete = glCheckFramebufferStatus(GL_FRAMEBUFFER) == GL_FRAMEBUFFER_COMPLETE;
    glBindFramebuffer(GL_FRAMEBUFFER, framebuffers[0]);
    glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_RENDERBUFFER,
                              renderbuffers[0]);
    glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_RENDERBUFFER,
                              renderbuffers[1]);
    complete = complete && glCheckFramebufferStatus(GL_FRAMEBUFFER) == GL_FRAMEBUFFER_COMPLETE;

    std::vector<std::uint8_t> pixels;
    gl.Forget();
    if (complete) {
        DrawFramed(mesh, work, look);
        // Reading and drawing need separate targets for the blit, and the small one must then
        // become the read target for glReadPixels.
        glBindFramebuffer(GL_READ_FRAMEBUFFER, framebuffers[0]);
        glBindFramebuffer(GL_DRAW_FRAMEBUFFER, framebuffers[1]);
        glBlitFramebuffer(0, 0, work, work, 0, 0, size, size, GL_COLOR_BUFFER_BIT, GL_LINEAR);
        glBindFramebuffer(GL_READ_FRAMEBUFFER, framebuffers[1]);
        pixels.resize(static_cast<std::size_t>(size) * size * 4);
        glPixelStorei(GL_PACK_ALIGNMENT, 1);
        glReadPixels(0, 0, size, size, GL_RGBA, GL_UNSIGNED_BYTE, pixels.data());
    }
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    glDeleteFramebuffers(2, framebuffers);
    glDeleteRenderbuffers(3, renderbuffers);
    gl.Forget();

    // GL reads bottom row first, and image files keep colour apart from coverage.
    const std::size_t row = static_cast<std::size_t>(size) * 4;
    std::vector<std::uint8_t> picture(pixels.size());
    // With no pixels read back, the loop is skipped and the empty vector is returned.
    for (std::size_t y = 0; y < static_cast<std::size_t>(size) && !pixels.empty(); ++y) {
        // Row 0 of the picture comes from the last row GL gave.
        const std::uint8_t* from = &pixels[(static_cast<std::size_t>(size) - 1 - y) * row];
        std::uint8_t* to = &picture[y * row];
        for (std::size_t x = 0; x < row; x += 4) {
            const int alpha = from[x + 3];
            for (int c = 0; c < 3; ++c) {
                // Divides the alpha out again, rounding to nearest: colour 64 at alpha 128 gives
                // (16320 + 64) / 128 = 128. Zero alpha would divide by zero, and a colour a little
                // above its alpha would pass 255, hence the two guards.
                to[x + c] = alpha == 0 ? 0
                                       : static_cast<std::uint8_t>(std::min(
                                             255, (from[x + c] * 255 + alpha / 2) / alpha));
            }
            to[x + 3] = static_cast<std::uint8_t>(alpha);
        }
    }
    return picture;
}

}  // namespace host

namespace host {

// Foretells the cells Reserve would give these meshes, without an atlas or GL: the list A, null,
// B, A gives A, B. The two must keep the same rules, or TakeBaked turns the file down.
std::vector<const MeshData*> IconAtlas::CellOrder(const std::vector<const MeshData*>& meshes) {
    std::vector<const MeshData*> order;
    for (const MeshData* mesh : meshes) {
        // As Reserve gives out cells.
        if (mesh != nullptr && !mesh->indices.empty() && order.size() < kCapacity &&
            std::find(order.begin(), order.end(), mesh) == order.end()) {
            order.push_back(mesh);
        }
    }
    return order;
}

// The name carries a hash of the layout, the look and the meshes in cell order, so a bake made
// from other inputs is simply not found.
std::filesystem::path IconAtlas::BakedFile(const std::filesystem::path& folder,
                                           const std::vector<const MeshData*>& cells,
                                           const RenderLook& look) {
    Hash64 hash;
    // Sizes are widened to 64 bits, because size_t is narrower in the browser and the bytes hashed
    // must be the same there.
    const std::uint64_t shape[] = {kBakeFormat, static_cast<std::uint64_t>(kCell),
                                   static_cast<std::uint64_t>(kColumns),
                                   static_cast<std::uint64_t>(kSupersample), cells.size()};
    hash.Add(shape, sizeof(shape));
    // Hashed as raw bytes, so a change to the fields of RenderLook also changes the name.
    hash.Add(&look, sizeof(look));
    // The meshes' shapes and colours, not their coordinates: the browser's sines and cosines
    // differ from the desktop's in the last bit, and the browser must find the same file. The
    // bake's test draws the icons afresh and compares them with the file, which a change of art
    // fails.
    for (const MeshData* mesh : cells) {
        const std::uint64_t vertices = mesh->vertices.size();
        hash.Add(&vertices, sizeof(vertices));
        hash.Add(mesh->indices.data(), mesh->indices.size() * sizeof(std::uint32_t));
        for (const MeshVertex& vertex : mesh->vertices) {
            hash.Add(&vertex.color, sizeof(vertex.color));
        }
    }
    char name[40];
    std::snprintf(name, sizeof(name), "icons-%016llx.rgba",
                  static_cast<unsigned long long>(hash.value));
    return folder / name;
}

// Draws the cells not drawn yet, reads all of them back and writes the file, giving its path or
// nothing on failure. Cells already drawn are taken as they are, while the name is hashed from
// `look`, so it must be the look they were drawn with.
std::optional<std::filesystem::path> IconAtlas::Bake(const std::filesystem::path& folder,
                                                     const RenderLook& look) {
    if (!texture || count == 0) {
        return std::nullopt;
    }
    // The file: the number of cells, where each cell's runs end, then the runs. A cell's pixels
    // are as GL keeps them: bottom row first, premultiplied.
    std::vector<std::uint8_t> file;
    PutCount(file, static_cast<std::uint32_t>(placed.size()));
    std::vector<std::uint8_t> runs;
    std::vector<std::uint8_t> pixels(static_cast<std::size_t>(kCell) * kCell * 4);
    for (int icon = 0; icon < count; ++icon) {
        if (!drawn[static_cast<std::size_t>(icon)]) {
            drawn[static_cast<std::size_t>(icon)] = true;
            Render(*placed[static_cast<std::size_t>(icon)], icon, look);
        }
        gl.Forget();
        glBindFramebuffer(GL_FRAMEBUFFER, atlasFramebuffer);
        glPixelStorei(GL_PACK_ALIGNMENT, 1);
        glReadPixels(icon % kColumns * kCell, icon / kColumns * kCell, kCell, kCell, GL_RGBA,
                     GL_UNSIGNED_BYTE, pixels.data());
        glBindFramebuffer(GL_FRAMEBUFFER, 0);
        gl.Forget();
        Pack(pixels, runs);
        // `runs` keeps growing, so this is where the cell ends and not its length: cells of 100
        // and 60 bytes record 100 and 160.
        PutCount(file, static_cast<std::uint32_t>(runs.size()));
    }
    file.insert(file.end(), runs.begin(), runs.end());
    // Errors from the folder calls are not looked at; a folder that could not be made shows when
    // the file does not open.
    std::error_code failed;
    std::filesystem::create_directories(folder, failed);
    const std::filesystem::path path = BakedFile(folder, placed, look);
    // Keeps one bake in the folder: other files with this prefix and extension are removed before
    // the new one is written.
    for (const auto& entry : std::filesystem::directory_iterator(folder, failed)) {
        const std::string name = entry.path().filename().string();
        if (entry.path() != path && name.rfind("icons-", 0) == 0 &&
            entry.path().extension() == ".rgba") {
            std::filesystem::remove(entry.path(), failed);  // a bake of other pictures
        }
    }
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(file.data()),
              static_cast<std::streamsize>(file.size()));
    if (!out.good()) {
        return std::nullopt;
    }
    return path;
}

// Makes no GL call. The cell order is filled in whether or not a file is found; an empty
// `cellEnds` is what says there are no pictures.
BakedIcons IconAtlas::ReadBaked(const std::filesystem::path& folder,
                                const std::vector<const MeshData*>& meshes,
                                const RenderLook& look) {
    BakedIcons baked;
    baked.cells = CellOrder(meshes);
    if (folder.empty() || baked.cells.empty()) {
        return baked;
    }
    // Opened at the end so that tellg gives the size.
    std::ifstream in(BakedFile(folder, baked.cells, look), std::ios::binary | std::ios::ate);
    if (!in) {
        return baked;
    }
    std::vector<std::uint8_t> file(
        static_cast<std::size_t>(std::max<std::streamoff>(in.tellg(), 0)));
    in.seekg(0);
    in.read(reinterpret_cast<char*>(file.data()), static_cast<std::streamsize>(file.size()));
    const std::size_t cells = baked.cells.size();
    // One count for the number of cells and one end for each: three cells make a header of 16
    // bytes.
    const std::size_t header = (1 + cells) * 4;
    // The size is tested before CountAt, which would otherwise read past the end of a very short
    // file.
    if (in.gcount() != static_cast<std::streamsize>(file.size()) || file.size() < header ||
        CountAt(file.data()) != cells) {
        return baked;  // cut short or of another layout: none
    }
    // Each cell is unpacked when it is first shown: most of the library never is.
    std::vector<std::uint32_t> ends;
    std::uint32_t previous = 0;
    for (std::size_t cell = 0; cell < cells; ++cell) {
        const std::uint32_t end = CountAt(file.data() + 4 + cell * 4);
        // Ends that never fall and stay inside the runs let UploadBaked cut out a cell without
        // checking again.
        if (end < previous || end > file.size() - header) {
            return baked;
        }
        ends.push_back(end);
        previous = end;
    }
    // The last cell must end where the file does.
    if (previous != file.size() - header) {
        return baked;
    }
    baked.cellEnds = std::move(ends);
    // With the header gone, the ends count from the start of `runs`.
    file.erase(file.begin(), file.begin() + static_cast<std::ptrdiff_t>(header));
    baked.runs = std::move(file);
    return baked;
}

// Accepts the pictures only if their meshes are the very ones reserved, in the same order. Call it
// after the Reserve calls and before IconFor, since cells already drawn are not filled again.
bool IconAtlas::TakeBaked(BakedIcons baked) {
    if (!texture || placed.empty() || baked.cells != placed ||
        baked.cellEnds.size() != placed.size()) {
        return false;
    }
    bakedCells = std::move(baked);
    return true;
}

bool IconAtlas::UploadBaked(int icon) {
    const auto cell = static_cast<std::size_t>(icon);
    // True when no bake was taken, and for meshes reserved after it; IconFor then draws them.
    if (cell >= bakedCells.cellEnds.size()) {
        return false;
    }
    const std::uint8_t* runs = bakedCells.runs.data();
    // A cell starts where the one before it ends: with ends 100 and 160, cell 1 is bytes 100 to
    // 159.
    const std::size_t from = cell == 0 ? 0 : bakedCells.cellEnds[cell - 1];
    std::vector<std::uint8_t> pixels(static_cast<std::size_t>(kCell) * kCell * 4);
    // Unpacked in full before GL is touched, so a bad cell leaves the texture alone and is drawn
    // instead.
    if (!Unpack(runs + from, runs + bakedCells.cellEnds[cell], pixels)) {
        return false;
    }
    gl.Forget();
    glBindTexture(GL_TEXTURE_2D, texture);
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    glTexSubImage2D(GL_TEXTURE_2D, 0, icon % kColumns * kCell, icon / kColumns * kCell, kCell,
                    kCell, GL_RGBA, GL_UNSIGNED_BYTE, pixels.data());
    glBindTexture(GL_TEXTURE_2D, 0);
    gl.Forget();
    return true;
}

}  // namespace host
