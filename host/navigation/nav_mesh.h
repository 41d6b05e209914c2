#pragma once
#include <glm/glm.hpp>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "host/navigation/nav_build_settings.h"
#include "host/navigation/nav_geometry.h"
#include "host/navigation/nav_mesh_cache.h"
#include "host/navigation/nav_obstacle.h"

namespace host {

class NavMeshData;

// The walkable mesh of a level: floors minus obstacle boxes, shrunk by the agent radius so an
// agent's centre anywhere on it keeps its body off walls and boxes. Copies share the built mesh.
class NavMesh {
public:
    // On failure the previous mesh (if any) stays in use and *error names the faulty input.
    bool Build(const std::vector<NavGeometry>& surfaces, const std::vector<NavObstacle>& obstacles,
               const NavBuildSettings& settings, std::string* error);
    bool IsBuilt() const { return data != nullptr; }
    // The built mesh as the cache keeps it, and a mesh taken back from there (false when the
    // navigation library refuses it; the previous mesh then stays).
    std::optional<NavMeshCache::Entry> Saved() const;
    bool Load(const NavMeshCache::Entry& entry);

    // Corners of the straight path, both ends included (each snapped onto the mesh). False when
    // an end is off the mesh or `to` cannot be reached; corners then lead as near to it as the
    // mesh allows (empty if `from` is off the mesh).
    bool FindPath(glm::vec3 from, glm::vec3 to, std::vector<glm::vec3>* corners) const;
    std::optional<glm::vec3> ClosestPoint(glm::vec3 p, float searchRadius = 2.0f) const;
    bool IsOnMesh(glm::vec3 p, float tolerance = 0.05f) const;
    // Walkable polygons as a triangle list, three points per triangle.
    std::vector<glm::vec3> DebugTriangles() const;

private:
    friend class NavCrowd;

    std::shared_ptr<NavMeshData> data;
};

}  // namespace host
