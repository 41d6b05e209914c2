#pragma once
// The icon atlas as a bake left it, read off the disk on any thread while the window opens and
// handed to the renderer once it has a context.
#include <cstdint>
#include <vector>

#include "host/render/meshes/mesh_data.h"

namespace host {

struct BakedIcons {
    std::vector<const MeshData*> cells;  // the meshes it was read for, in cell order
    std::vector<std::uint8_t> pixels;    // premultiplied RGBA as GL keeps it; empty: none
};

}  // namespace host
