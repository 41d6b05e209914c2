#pragma once
#include "host/render/meshes/mesh_data.h"

namespace host {

// The carried items. Each stands on y = 0 with a flat-ish top and bottom, about 0.3 across,
// so that a stack of them reads cleanly; raw materials are lumps and bars, processed ones are
// shaped pieces, finished jewelry sits on its own presentation box or tray.
class ItemMeshes {
public:
    static MeshData Stone();
    static MeshData Gold();
    static MeshData Silver();
    static MeshData Diamond();
    static MeshData CutStone();
    static MeshData CutDiamond();
    static MeshData RingBase();
    static MeshData EarringsBase();
    static MeshData CrownBase();
    static MeshData NecklaceBase();
    static MeshData RingJewelry();
    static MeshData EarringsJewelry();
    static MeshData CrownJewelry();
    static MeshData NecklaceJewelry();
    static MeshData RingJewelryDiamond();
    static MeshData EarringsJewelryDiamond();
    static MeshData Money();
    // A bundle with another lying right on it: the top it hides is left out.
    static MeshData MoneyCovered();
};

}  // namespace host
