#pragma once
#include "host/render/meshes/mesh_data.h"

// Pictures for the upgrade panel, drawn into the icon atlas like the item icons: a money bag
// for carrying capacity, a running shoe for speed, a hammer for crafting. Chunky shapes with
// few parts, so that each still reads at 60 pixels on a phone.
class IconMeshes {
public:
    static host::MeshData Bag();
    static host::MeshData Shoe();
    static host::MeshData Hammer();
};
