#pragma once
#include <string>
#include <unordered_map>

#include "host/app/engine_module.h"
#include "host/view/live_list.h"
#include "host/view/mesh_bounds_cache.h"

namespace host {

struct MeshData;
class Camera;
class CustomVisual;
class SparkleBurst;
class UiCanvas;
class Visual;

// What the frame builder draws, kept as the components come and go, so that no drawn frame
// searches the scene for it.
class ViewModule : public EngineModule {
public:
    LiveList<Visual>& Visuals() { return visuals; }
    LiveList<CustomVisual>& Customs() { return customs; }
    LiveList<SparkleBurst>& Sparkles() { return sparkles; }
    LiveList<Camera>& Cameras() { return cameras; }
    LiveList<UiCanvas>& Canvases() { return canvases; }

    // The first live main camera, or nullptr.
    Camera* MainCamera() const;
    // The mesh a UI picture "icon:<mesh key>" shows, looked up in the library once per key.
    const MeshData* IconMesh(const std::string& sprite);
    // The sizes of the library's meshes, for what needs a size and draws nothing (headless).
    MeshBoundsCache& MeshBounds() { return meshBounds; }
    void SetMeshBoundsFolder(const std::filesystem::path& folder) {
        meshBounds = MeshBoundsCache(folder);
    }

private:
    LiveList<Visual> visuals;
    LiveList<CustomVisual> customs;
    LiveList<SparkleBurst> sparkles;
    LiveList<Camera> cameras;
    LiveList<UiCanvas> canvases;
    std::unordered_map<std::string, const MeshData*> iconMeshes;
    MeshBoundsCache meshBounds;
};

}  // namespace host
