#pragma once
#include "host/render/meshes/mesh_data.h"

namespace host {

// What is not built yet: the pale outlines unbought stations show instead of themselves, and
// the pieces of the building site a closed hall is (tape, a sign board, scaffolding); and the
// ring that marks the player among the workshop's staff.
class ConstructionMeshes {
public:
    // The edges of the station's own box, standing on y = 0, in one pale colour.
    static MeshData GhostWorkTable();
    static MeshData GhostConveyor();
    static MeshData GhostSource();
    static MeshData GhostCashDesk();
    // 2 m of striped tape along +x between posts at x = 0 and 2; standing on y = 0.
    static MeshData SiteTape();
    // A board on two legs, its face towards -z, for a price sign to hang on.
    static MeshData SiteSign();
    // One scaffold tower, 1.2 x 1.2 across and 3.8 high, standing on y = 0.
    static MeshData Scaffold();
    // A flat ring just above the floor, 1.2 across.
    static MeshData PlayerRing();
};

}  // namespace host
