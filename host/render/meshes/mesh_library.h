#pragma once
#include <string>
#include <vector>

#include "host/render/meshes/mesh_data.h"

namespace host {

// Every procedural mesh the scene can name, built on first use and kept for the process.
class MeshLibrary {
public:
    // nullptr for a key that names no mesh. The pointer stays valid for the process.
    static const MeshData* Find(const std::string& key);
    // In a fixed order: items, world pieces, stations.
    static std::vector<std::string> Keys();
    // Every mesh of Keys(), in that order (each built on first call).
    static std::vector<const MeshData*> All();
    // The vertical spacing of a carried or piled item of this kind: its height and a hair more,
    // so that neighbours in a stack never share a face. 0 for keys that are not items.
    static float StackHeight(const std::string& key);
    // What to draw of `mesh` when its twin lies right on top of it (a pile's bundles): the
    // mesh without the faces the twin hides, or nullptr when it has no such variant.
    static const MeshData* Covered(const MeshData* mesh);
    // How far "ConveyorBelt" may be shifted along +z before the shift wraps round to 0.
    static float BeltRibPeriod();
};

}  // namespace host
