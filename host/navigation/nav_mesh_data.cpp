#include "host/navigation/nav_mesh_data.h"

#include <DetourCommon.h>

#include <algorithm>

namespace host {

namespace {

// Hall-sized meshes have a few hundred polygons; these bound one search, not the level size.
constexpr int kMaxSearchNodes = 4096;
// A corridor longer than this is cut off; its last polygon is then not the target's, so Route
// reports the target as not reached.
constexpr int kMaxPathPolys = 2048;
constexpr int kMaxCorners = 512;

}  // namespace

bool NavMeshData::Init(unsigned char* tileData, int tileSize, glm::vec3 minCorner,
                       glm::vec3 maxCorner) {
    mesh.reset(dtAllocNavMesh());
    if (!mesh) {
        dtFree(tileData);
        return false;
    }
    if (dtStatusFailed(mesh->init(tileData, tileSize, DT_TILE_FREE_DATA))) {
        // Detour frees the data only once it has taken it.
        dtFree(tileData);
        mesh.reset();
        return false;
    }
    query.reset(dtAllocNavMeshQuery());
    // Once the mesh has taken the tile, resetting the mesh frees it too, so this failure needs no
    // dtFree. The query points into the mesh and goes first.
    if (!query || dtStatusFailed(query->init(mesh.get(), kMaxSearchNodes))) {
        query.reset();
        mesh.reset();
        return false;
    }
    boundsMin = minCorner;
    boundsMax = maxCorner;
    return true;
}

dtPolyRef NavMeshData::Nearest(glm::vec3 p, glm::vec3 halfExtents, glm::vec3* nearest) const {
    dtPolyRef ref = 0;
    float point[3];
    if (dtStatusFailed(query->findNearestPoly(&p.x, &halfExtents.x, &filter, &ref, point))) {
        return 0;
    }
    // A search that finds nothing still succeeds, with reference 0; *nearest then keeps the
    // caller's value.
    if (ref != 0) {
        *nearest = glm::vec3(point[0], point[1], point[2]);
    }
    return ref;
}

dtPolyRef NavMeshData::NearestAnywhere(glm::vec3 p, glm::vec3* nearest) const {
    const glm::vec3 clamped = glm::clamp(p, boundsMin, boundsMax);
    const glm::vec3 reach = glm::abs(p - clamped) + (boundsMax - boundsMin) + glm::vec3(1);
    // A search of the whole mesh weighs every polygon, and the game asks for points on the
    // floor or next to it. A search of a column round the point, as high as the whole one,
    // weighs the polygons it holds in the same order, and every polygon outside it lies
    // farther off across the floor than its half width; so when the point it finds is nearer
    // than that, no polygon outside could be nearer, and it is the one the whole search finds.
    constexpr float kColumn = 1.0f;
    glm::vec3 close;
    const dtPolyRef near = Nearest(p, glm::vec3(kColumn, reach.y, kColumn), &close);
    if (near != 0 && glm::dot(p - close, p - close) < kColumn * kColumn) {
        *nearest = close;
        return near;
    }
    return Nearest(p, reach, nearest);
}

bool NavMeshData::Route(glm::vec3 from, dtPolyRef fromRef, glm::vec3 to, dtPolyRef toRef,
                        std::vector<glm::vec3>* corners) const {
    corners->clear();
    std::vector<dtPolyRef> path(kMaxPathPolys);
    int count = 0;
    const dtStatus status = query->findPath(fromRef, toRef, &from.x, &to.x, &filter, path.data(),
                                            &count, kMaxPathPolys);
    if (dtStatusFailed(status) || count == 0) {
        return false;
    }
    // For an unreachable target Detour still succeeds, with a corridor to the polygon it got
    // nearest with, so both signs are checked.
    const bool reached = path[count - 1] == toRef && !dtStatusDetail(status, DT_PARTIAL_RESULT);
    glm::vec3 end = to;
    if (!reached) {
        // The straight path has to end inside the corridor, so the target is moved onto its last
        // polygon.
        query->closestPointOnPoly(path[count - 1], &to.x, &end.x, nullptr);
    }
    Corners(from, end, path.data(), count, corners);
    return reached;
}

void NavMeshData::Corners(glm::vec3 from, glm::vec3 to, const dtPolyRef* path, int pathCount,
                          std::vector<glm::vec3>* corners) const {
    corners->clear();
    if (pathCount <= 0) {
        return;
    }
    // Detour writes flat x, y, z triples, hence three floats for each corner.
    std::vector<float> points(kMaxCorners * 3);
    int count = 0;
    if (dtStatusFailed(query->findStraightPath(&from.x, &to.x, path, pathCount, points.data(),
                                               nullptr, nullptr, &count, kMaxCorners))) {
        return;
    }
    corners->reserve(count);
    for (int i = 0; i < count; ++i) {
        corners->emplace_back(points[i * 3], points[i * 3 + 1], points[i * 3 + 2]);
    }
}

// Sums the straight pieces: (0,0,0), (3,0,4), (3,0,6) gives 5 + 2 = 7. No corners or a single one
// give 0.
float NavMeshData::Length(const std::vector<glm::vec3>& corners) {
    float length = 0;
    for (std::size_t i = 1; i < corners.size(); ++i) {
        length += glm::distance(corners[i - 1], corners[i]);
    }
    return length;
}

}  // namespace host
