#pragma once
#include "host/render/meshes/mesh_data.h"

// What is not built yet: the pale outlines unbought stations show instead of themselves, and
// the pieces of the building site a closed hall is (tape, a sign board, scaffolding); and the
// ring that marks the player among the workshop's staff.
class ConstructionMeshes {
public:
    // The edges of the unit box (x and z in -0.5..0.5, y in 0..1) in one pale colour, meant to
    // be scaled to the piece it stands for.
    static host::MeshData GhostBox();
    // 2 m of striped tape along +x between posts at x = 0 and 2; standing on y = 0.
    static host::MeshData SiteTape();
    // A board on two legs, its face towards -z, for a price sign to hang on.
    static host::MeshData SiteSign();
    // One scaffold tower, 1.2 x 1.2 across and 3.8 high, standing on y = 0.
    static host::MeshData Scaffold();
    // A flat ring just above the floor, 1.2 across.
    static host::MeshData PlayerRing();
};
