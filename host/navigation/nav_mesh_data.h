#pragma once
// Host-internal: the built Detour mesh behind NavMesh, shared with the crowds walking it.
#include <DetourNavMesh.h>
#include <DetourNavMeshQuery.h>

#include <glm/glm.hpp>
#include <memory>
#include <vector>

namespace host {

class NavMeshData {
public:
    // Takes the tile data (allocated with dtAlloc); false if Detour rejects it.
    bool Init(unsigned char* tileData, int tileSize, glm::vec3 boundsMin, glm::vec3 boundsMax);

    const dtNavMesh* Mesh() const { return mesh.get(); }
    dtNavMesh* EditableMesh() const { return mesh.get(); }
    const dtNavMeshQuery& Query() const { return *query; }
    const dtQueryFilter& Filter() const { return filter; }

    // Nearest mesh point inside the box around p; 0 if there is none.
    dtPolyRef Nearest(glm::vec3 p, glm::vec3 halfExtents, glm::vec3* nearest) const;
    // Nearest mesh point however far p is; 0 only for an empty mesh.
    dtPolyRef NearestAnywhere(glm::vec3 p, glm::vec3* nearest) const;

    // Straight path corners from `from` to `to` (both on the mesh), ends included. Returns
    // whether the path reaches `to`; otherwise it ends at the nearest reachable point.
    bool Route(glm::vec3 from, dtPolyRef fromRef, glm::vec3 to, dtPolyRef toRef,
               std::vector<glm::vec3>* corners) const;
    // Corners along an existing polygon corridor.
    void Corners(glm::vec3 from, glm::vec3 to, const dtPolyRef* path, int pathCount,
                 std::vector<glm::vec3>* corners) const;

    static float Length(const std::vector<glm::vec3>& corners);
    glm::vec3 BoundsMin() const { return boundsMin; }
    glm::vec3 BoundsMax() const { return boundsMax; }

private:
    struct MeshDeleter {
        void operator()(dtNavMesh* m) const { dtFreeNavMesh(m); }
    };
    struct QueryDeleter {
        void operator()(dtNavMeshQuery* q) const { dtFreeNavMeshQuery(q); }
    };

    std::unique_ptr<dtNavMesh, MeshDeleter> mesh;
    std::unique_ptr<dtNavMeshQuery, QueryDeleter> query;
    dtQueryFilter filter;
    glm::vec3 boundsMin{0};
    glm::vec3 boundsMax{0};
};

}  // namespace host
