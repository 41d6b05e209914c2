#pragma once
#include "host/render/meshes/mesh_data.h"

// The tutorial's guidance arrows, in one loud colour that no station, item or floor marking
// uses, so a glance finds them.
class PointerMeshes {
public:
    // A flat, thick arrow about 1.9 tall standing in the xy plane, pointing down with its tip on
    // the origin and its face toward -z: it hovers over a target, tilted to face the camera.
    static host::MeshData PointerArrow();
    // Lies flat just above y = 0 and points along +Z, starting clear of a character standing
    // on the origin: it sits at the character's feet and turns toward a target off the screen.
    static host::MeshData PointerFloor();
};
