#pragma once
#include "host/render/meshes/mesh_data.h"

// Stations and decor, standing on y = 0 and facing +z, centred on x and z.
class StationMeshes {
public:
    // 1.2 x 0.6 x 1.0 crates with a heap of their material on top.
    static host::MeshData SourceStone();
    static host::MeshData SourceGold();
    static host::MeshData SourceSilver();
    static host::MeshData SourceDiamond();
    // The frame, 2.4 long along z, belt surface at y = 0.76, with the belt's dark surface built
    // in. The ribs that move are ConveyorBelt, in the same frame: shifted along +z by any
    // amount in [0, BeltRibPeriod()) they stay on the frame, and hoods over both ends hide
    // where ribs appear and vanish, so scrolling the shift round that range shows no seam.
    static host::MeshData Conveyor();
    static host::MeshData ConveyorBelt();
    static float BeltRibPeriod();
    // 1.6 x 0.9, top at 1.0.
    static host::MeshData WorkTable();
    // A counter with its till at the -x end; customers stand on the +z side.
    static host::MeshData CashDesk();
    static host::MeshData Basket();
    static host::MeshData StartPack();
    static host::MeshData Shelf();
    static host::MeshData Plant();
};
