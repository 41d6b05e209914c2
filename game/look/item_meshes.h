#pragma once
#include "host/render/meshes/mesh_data.h"

// The carried items. Each stands on y = 0 with a flat-ish top and bottom, about 0.3 across,
// so that a stack of them reads cleanly; raw materials are lumps and bars, processed ones are
// shaped pieces, finished jewelry sits on its own presentation box or tray.
class ItemMeshes {
public:
    static host::MeshData Stone();
    static host::MeshData Gold();
    static host::MeshData Silver();
    static host::MeshData Diamond();
    static host::MeshData CutStone();
    static host::MeshData CutDiamond();
    static host::MeshData RingBase();
    static host::MeshData EarringsBase();
    static host::MeshData CrownBase();
    static host::MeshData NecklaceBase();
    static host::MeshData RingJewelry();
    static host::MeshData EarringsJewelry();
    static host::MeshData CrownJewelry();
    static host::MeshData NecklaceJewelry();
    static host::MeshData RingJewelryDiamond();
    static host::MeshData EarringsJewelryDiamond();
    static host::MeshData Money();
    // A bundle with another lying right on it: the top it hides is left out.
    static host::MeshData MoneyCovered();
};
