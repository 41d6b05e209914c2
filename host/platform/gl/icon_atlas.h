#pragma once
// Host-internal (includes GL).
#include <cstdint>
#include <filesystem>
#include <glm/glm.hpp>
#include <optional>
#include <string>
#include <unordered_map>
#include <vector>

#include "host/platform/gl/baked_icons.h"
#include "host/platform/gl/gl_api.h"
#include "host/platform/gl/mesh_batcher.h"
#include "host/platform/gl/render_look.h"
#include "host/platform/gl/shader_program.h"

namespace host {

// Item pictures for bubbles and counters, rendered from the item meshes themselves into cells
// of one texture: a three-quarter view on a transparent background, premultiplied.
class IconAtlas {
public:
    static constexpr int kCell = 128;
    static constexpr int kColumns = 8;
    static constexpr int kSize = kCell * kColumns;
    static constexpr int kCapacity = kColumns * kColumns;

    // Where an icon's picture lies in the atlas, in texels: the corners that belong at the
    // top-left and bottom-right of the quad it is drawn on.
    struct Cell {
        glm::vec2 topLeft{0.0f};
        glm::vec2 bottomRight{0.0f};
    };

    IconAtlas(MeshBatcher& batcher, GlState& gl) : batcher(batcher), gl(gl) {}
    ~IconAtlas();
    IconAtlas(const IconAtlas&) = delete;
    IconAtlas& operator=(const IconAtlas&) = delete;

    bool Init(std::string* error);
    // Renders the mesh the first time it is asked for. -1 for a null or empty mesh, or once
    // every cell is taken.
    int IconFor(const MeshData* mesh, const RenderLook& look);
    // Gives the mesh the next free cell without drawing it yet, so that the cells (and with
    // them the filtered texels an icon shows) do not depend on which icon is shown first.
    void Reserve(const MeshData* mesh);
    bool CellOf(int icon, Cell& cell) const;
    // Drawing the icons costs the first frame a few milliseconds and the first use of the
    // shaders that draw them, yet they change only with the art. Bake draws every reserved icon
    // and writes the atlas into `folder`, under a name made of what the pictures depend on (the
    // meshes in cell order, the look); ReadBaked (processor work only, for any thread) reads
    // the file of that name for these meshes, and TakeBaked, once they are reserved in the same
    // order, keeps it: an icon is then copied into its cell on first use instead of drawn. A
    // stale bake is never found: the icons are then drawn on first use, as without one.
    std::optional<std::filesystem::path> Bake(const std::filesystem::path& folder,
                                              const RenderLook& look);
    static BakedIcons ReadBaked(const std::filesystem::path& folder,
                                const std::vector<const MeshData*>& meshes, const RenderLook& look);
    bool TakeBaked(BakedIcons baked);
    // The meshes that get cells, in cell order, and the file a bake of them goes to.
    static std::vector<const MeshData*> CellOrder(const std::vector<const MeshData*>& meshes);
    static std::filesystem::path BakedFile(const std::filesystem::path& folder,
                                           const std::vector<const MeshData*>& cells,
                                           const RenderLook& look);
    // The same view of one mesh at any size, on its own: straight (not premultiplied) RGBA,
    // top row first. Empty for an empty mesh or a size the driver refuses.
    std::vector<std::uint8_t> Picture(const MeshData& mesh, int size, const RenderLook& look);
    GLuint Texture() const { return texture; }
    glm::vec2 Size() const { return glm::vec2(static_cast<float>(kSize)); }
    int Count() const { return count; }

private:
    static constexpr int kSupersample = 2;

    // Puts the baked picture of the icon into its cell; false when there is none.
    bool UploadBaked(int icon);

    void Render(const MeshData& mesh, int icon, const RenderLook& look);
    // Draws the mesh framed to fill a square viewport of `size` on the bound framebuffer.
    void DrawFramed(const MeshData& mesh, int size, const RenderLook& look);

    MeshBatcher& batcher;
    // Drawing an icon sets state in its own way: the cache is forgotten before and after.
    GlState& gl;
    GLuint texture = 0;
    GLuint atlasFramebuffer = 0;
    GLuint workFramebuffer = 0;
    GLuint workTexture = 0;  // a texture, so our own shader filters it into the atlas
    GLuint workDepth = 0;
    ShaderProgram downsample;
    GLuint downsampleArray = 0;
    int count = 0;
    std::unordered_map<const MeshData*, int> iconOf;
    std::vector<const MeshData*> placed;  // by icon
    BakedIcons bakedCells;
    std::vector<bool> drawn;  // by icon
};

}  // namespace host
