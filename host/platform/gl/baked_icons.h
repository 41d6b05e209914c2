#pragma once
// The icon atlas as a bake left it, read off the disk on any thread while the window opens and
// handed to the renderer once it has a context.
#include <cstdint>
#include <vector>

#include "host/render/meshes/mesh_data.h"

namespace host {

struct BakedIcons {
    std::vector<const MeshData*> cells;  // the meshes it was read for, in cell order
    // Each cell's pixels as runs of clear and kept premultiplied RGBA, bottom row first, one
    // after another; cellEnds[i] is where cell i's end. Both empty: no bake was found.
    std::vector<std::uint8_t> runs;
    std::vector<std::uint32_t> cellEnds;
};

}  // namespace host
