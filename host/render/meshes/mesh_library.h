#pragma once
#include <string>
#include <vector>

#include "host/render/meshes/mesh_data.h"

namespace host {

// How to make one mesh the scene can name, and what the engine must know of it to draw it.
struct MeshRecipe {
    const char* key;
    MeshData (*build)();
    bool item = false;  // carried and piled, so it has a stack height
    // What to draw of it when its twin lies right on top of it (a pile's bundles): the mesh
    // without the faces the twin hides; nullptr for none.
    MeshData (*covered)() = nullptr;
    // How far a scrolling visual of it (a conveyor belt) shifts before the shift wraps round
    // to 0; 0: it never wraps.
    float scrollPeriod = 0;
};

// Every procedural mesh the scene can name, each built on first use and kept for the process.
// The game registers its recipes when the program starts (game/look/mesh_recipes.cpp); like
// the class registry it describes code, not game state, and never changes once the program runs.
class MeshLibrary {
public:
    // Appends the recipes, in order, after those registered before.
    static void Register(std::vector<MeshRecipe> recipes);
    // nullptr for a key that names no mesh. The pointer stays valid for the process.
    static const MeshData* Find(const std::string& key);
    // In the order of registration.
    static std::vector<std::string> Keys();
    // Every mesh of Keys(), in that order (each built on first call).
    static std::vector<const MeshData*> All();
    // The vertical spacing of a carried or piled item of this kind: its height and a hair more,
    // so that neighbours in a stack never share a face. 0 for keys that are not items.
    static float StackHeight(const std::string& key);
    // The recipe's covered variant of `mesh`, or nullptr when it has none.
    static const MeshData* Covered(const MeshData* mesh);
    // The recipe's scroll period for the key; 0 for none or no such key.
    static float ScrollPeriod(const std::string& key);
};

}  // namespace host
