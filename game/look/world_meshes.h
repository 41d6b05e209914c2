#pragma once
#include "host/render/meshes/mesh_data.h"

// The building: floor, walls, the entrance, the cover over a closed hall, and the floor
// markings the player walks onto. Floor pieces have their top at y = 0, so that everything
// standing on y = 0 stands on them.
class WorldMeshes {
public:
    static host::MeshData FloorTile();
    static host::MeshData FloorTileAlt();
    // 1 wide along x, 3 high, 0.3 thick, centred on x and z.
    static host::MeshData Wall();
    static host::MeshData WallCorner();
    // 3 wide along x with a 2.4 x 2.4 opening; the awning is on the +z side.
    static host::MeshData Entrance();
    // A unit cube, x and z in -0.5..0.5 and y in 0..1, meant to be scaled over a hall.
    static host::MeshData Hall2Cover();
    // 1 x 1 dashed outline, lying just above the floor; white so that the renderer can tint it.
    static host::MeshData UnlockZone();
    static host::MeshData UpgradeSpot();
    static host::MeshData HireSpot();
};
