/*
 * Picks the main camera from the live list and turns picture names into library meshes,
 * remembering each answer.
 */
#include "host/view/view_module.h"

#include "host/render/meshes/mesh_library.h"
#include "host/view/camera.h"

namespace host {

Camera* ViewModule::MainCamera() const {
    for (Camera* camera : cameras.Items()) {
        if (camera->isMain) {
            return camera;
        }
    }
    return nullptr;
}

const MeshData* ViewModule::IconMesh(const std::string& sprite) {
    const auto found = iconMeshes.find(sprite);
    if (found != iconMeshes.end()) {
        return found->second;
    }
    constexpr std::size_t kPrefix = 5;  // "icon:"
    const MeshData* mesh = sprite.size() > kPrefix && sprite.compare(0, kPrefix, "icon:") == 0
                               ? MeshLibrary::Find(sprite.substr(kPrefix))
                               : nullptr;
    // A nullptr is stored too, so a name without a mesh is searched once. "icon:Gold" is kept
    // whole but searched as "Gold".
    iconMeshes.emplace(sprite, mesh);
    return mesh;
}

}  // namespace host
