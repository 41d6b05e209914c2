/*
 * Turns floor triangles and obstacle boxes into a navigation mesh with Recast and answers path and
 * closest-point queries on it through Detour. Build checks its input, merges the surfaces into one
 * triangle soup, rasterises it into cells, carves out the obstacles, shrinks the rest by the agent
 * radius and packs the polygons into one Detour tile. Saved copies that tile out, and Load takes
 * such a copy back after checking its structure, without running Recast. Build and Load replace
 * the shared mesh data only as their last step, so a failure leaves the earlier mesh in use. The
 * queries read that data and give false or empty results while there is none.
 */
#include "host/navigation/nav_mesh.h"

#include <DetourNavMeshBuilder.h>
#include <Recast.h>

#include <DetourAlloc.h>

#include <cmath>
#include <cstdint>
#include <cstring>
#include <glm/gtc/quaternion.hpp>
#include <limits>

#include "host/core/float_math.h"
#include "host/navigation/nav_mesh_data.h"

namespace host {

namespace {

// Measured from the horizontal; MergeSurfaces compares its cosine with the upward part of each
// face normal.
constexpr float kMaxWalkableSlopeDegrees = 50;
// Enough for a level of halls at 0.1 cells; beyond it a cell size is almost surely a typo.
constexpr long long kMaxGridCells = 16LL * 1024 * 1024;
// A separate limit per side, because a long thin strip can stay under the cell total while its
// length outgrows the 16-bit cell coordinates Recast stores in a polygon mesh.
constexpr int kMaxGridSide = 16384;
// Detour's default query filter passes over polygons with no flag bit set, so a walkable polygon
// needs at least one.
constexpr unsigned short kWalkableFlag = 1;
// Far beyond any hall; keeps grid arithmetic within int range.
constexpr float kMaxCoordinate = 1e5f;

// Recast objects must go back through Recast's own free functions. Holding them in unique_ptr with
// these deleters lets Build return early at any step without leaking the earlier stages.
struct HeightfieldDeleter {
    void operator()(rcHeightfield* p) const { rcFreeHeightField(p); }
};
struct CompactDeleter {
    void operator()(rcCompactHeightfield* p) const { rcFreeCompactHeightfield(p); }
};
struct ContourDeleter {
    void operator()(rcContourSet* p) const { rcFreeContourSet(p); }
};
struct PolyMeshDeleter {
    void operator()(rcPolyMesh* p) const { rcFreePolyMesh(p); }
};
struct DetailDeleter {
    void operator()(rcPolyMeshDetail* p) const { rcFreePolyMeshDetail(p); }
};

// Returns false so that a caller can report and leave in one statement; a null error pointer just
// drops the message.
bool Fail(std::string* error, const std::string& message) {
    if (error != nullptr) {
        *error = message;
    }
    return false;
}

// Returns the first problem found, or an empty string when the settings can be used. The cell
// sizes must be above zero because Build divides by them, while a radius of zero is allowed and
// means no shrinking. NaN and infinity fail both tests.
std::string CheckSettings(const NavBuildSettings& s) {
    const auto positive = [](float v) { return std::isfinite(v) && v > 0; };
    const auto nonNegative = [](float v) { return std::isfinite(v) && v >= 0; };
    if (!positive(s.cellSize)) {
        return "settings.cellSize must be a positive number";
    }
    if (!positive(s.cellHeight)) {
        return "settings.cellHeight must be a positive number";
    }
    if (!nonNegative(s.agentRadius)) {
        return "settings.agentRadius must be zero or positive";
    }
    if (!positive(s.agentHeight)) {
        return "settings.agentHeight must be a positive number";
    }
    if (!nonNegative(s.agentMaxClimb)) {
        return "settings.agentMaxClimb must be zero or positive";
    }
    return "";
}

// Proves that every index points at a vertex of its own surface, which lets MergeSurfaces read
// vertices without checks. One surface may be empty as long as another has vertices.
std::string CheckSurfaces(const std::vector<NavGeometry>& surfaces) {
    if (surfaces.empty()) {
        return "no walkable surface given";
    }
    std::size_t totalVertices = 0;
    for (std::size_t s = 0; s < surfaces.size(); ++s) {
        const NavGeometry& surface = surfaces[s];
        const std::string name = "surface " + std::to_string(s);
        if (surface.indices.size() % 3 != 0) {
            return name + ": indices count " + std::to_string(surface.indices.size()) +
                   " is not a multiple of 3";
        }
        for (std::size_t v = 0; v < surface.vertices.size(); ++v) {
            const glm::vec3 vertex = surface.vertices[v];
            // The finite test is needed beside the range test: comparisons with NaN are false, so
            // NaN would pass as being within the limit.
            if (!Finite(vertex) ||
                glm::any(glm::greaterThan(glm::abs(vertex), glm::vec3(kMaxCoordinate)))) {
                return name + ": vertices[" + std::to_string(v) +
                       "] is not a finite position within the level";
            }
        }
        for (std::size_t i = 0; i < surface.indices.size(); ++i) {
            if (surface.indices[i] >= surface.vertices.size()) {
                return name + ": indices[" + std::to_string(i) +
                       "] = " + std::to_string(surface.indices[i]) + " is out of range (" +
                       std::to_string(surface.vertices.size()) + " vertices)";
            }
        }
        totalVertices += surface.vertices.size();
    }
    if (totalVertices == 0) {
        return "the walkable surfaces have no vertices";
    }
    // Each vertex becomes three floats and vertex numbers are cast to int, so three times the
    // count has to fit an int.
    if (totalVertices > static_cast<std::size_t>(std::numeric_limits<int>::max() / 3)) {
        return "the walkable surfaces have too many vertices";
    }
    return "";
}

// An empty list is fine, and so are half extents of zero, since CarveObstacles widens the
// footprint by half a cell on each side.
std::string CheckObstacles(const std::vector<NavObstacle>& obstacles) {
    for (std::size_t i = 0; i < obstacles.size(); ++i) {
        const NavObstacle& o = obstacles[i];
        const std::string name = "obstacle " + std::to_string(i);
        if (!Finite(o.center) ||
            glm::any(glm::greaterThan(glm::abs(o.center), glm::vec3(kMaxCoordinate)))) {
            return name + ": center is not a finite position within the level";
        }
        if (!Finite(o.halfExtents) || o.halfExtents.x < 0 || o.halfExtents.y < 0 ||
            o.halfExtents.z < 0 ||
            glm::any(glm::greaterThan(o.halfExtents, glm::vec3(kMaxCoordinate)))) {
            return name + ": halfExtents must be finite, not negative and within the level";
        }
        if (!std::isfinite(o.yaw)) {
            return name + ": yaw is not finite";
        }
    }
    return "";
}

// All surfaces as one indexed mesh, with each triangle marked walkable or not by its slope
// (either winding: a floor modelled upside down is still a floor).
struct Soup {
    // Three floats per vertex, in x, y, z order, as Recast reads them.
    std::vector<float> vertices;
    std::vector<int> triangles;
    // One entry per triangle, so its size is also the triangle count handed to Recast.
    std::vector<unsigned char> areas;
    // The bounds start inside out, so the first vertex sets both. Vertices that no triangle uses
    // widen them too.
    glm::vec3 min{std::numeric_limits<float>::max()};
    glm::vec3 max{std::numeric_limits<float>::lowest()};
};

// Expects surfaces that passed CheckSurfaces, as indices are followed without a range check.
Soup MergeSurfaces(const std::vector<NavGeometry>& surfaces) {
    Soup soup;
    // The cosine of 50 degrees is about 0.643. A face tilted by 30 degrees has an upward part of
    // about 0.866 and is walkable; one tilted by 60 degrees has 0.5 and is not.
    const float minUp = std::cos(glm::radians(kMaxWalkableSlopeDegrees));
    for (const NavGeometry& surface : surfaces) {
        // Must be taken before this surface's vertices are appended. If the first surface has 4
        // vertices, index 2 of the second becomes 6 in the soup.
        const int base = static_cast<int>(soup.vertices.size() / 3);
        for (const glm::vec3& v : surface.vertices) {
            soup.vertices.insert(soup.vertices.end(), {v.x, v.y, v.z});
            soup.min = glm::min(soup.min, v);
            soup.max = glm::max(soup.max, v);
        }
        for (std::size_t t = 0; t + 2 < surface.indices.size(); t += 3) {
            const glm::vec3 a = surface.vertices[surface.indices[t]];
            const glm::vec3 b = surface.vertices[surface.indices[t + 1]];
            const glm::vec3 c = surface.vertices[surface.indices[t + 2]];
            const glm::vec3 normal = glm::cross(b - a, c - a);
            const float length = glm::length(normal);
            // The length is twice the triangle's area. Testing it first keeps slivers and
            // collapsed triangles from dividing by zero, and the absolute value accepts either
            // winding.
            const bool walkable = length > 1e-12f && std::abs(normal.y) / length >= minUp;
            for (std::size_t k = 0; k < 3; ++k) {
                soup.triangles.push_back(base + static_cast<int>(surface.indices[t + k]));
            }
            // Steep faces stay in the soup as unwalkable: they still fill cells, so they take away
            // headroom from the floor below them.
            soup.areas.push_back(walkable ? RC_WALKABLE_AREA : RC_NULL_AREA);
        }
    }
    return soup;
}

// Blocks the floor under each box before erosion, so the agent radius keeps agents off it.
// Recast blocks a cell only if its centre is inside; growing boxes by half a cell evens out the
// cells they partly cover, keeping agents 0.26..0.33 (radius 0.3) off turned boxes rather than
// 0.21..0.3.
void CarveObstacles(rcContext* context, const std::vector<NavObstacle>& obstacles,
                    const NavBuildSettings& settings, rcCompactHeightfield* field) {
    const glm::vec3 up(0, 1, 0);
    const float grow = settings.cellSize * 0.5f;
    for (const NavObstacle& o : obstacles) {
        // Boxes turn only about the vertical axis, so four footprint corners and a height range
        // describe them fully.
        const glm::quat turn = glm::angleAxis(o.yaw, up);
        const glm::vec2 corners[4] = {{-1, -1}, {-1, 1}, {1, 1}, {1, -1}};
        float verts[12];
        for (int i = 0; i < 4; ++i) {
            const glm::vec3 local(corners[i].x * (o.halfExtents.x + grow), 0,
                                  corners[i].y * (o.halfExtents.z + grow));
            const glm::vec3 world = o.center + turn * local;
            verts[i * 3] = world.x;
            verts[i * 3 + 1] = world.y;
            verts[i * 3 + 2] = world.z;
        }
        // Floor cells sit up to a cell above their true height: without the extra cell a box
        // lying flat on the floor would not block it.
        const float bottom = o.center.y - o.halfExtents.y - settings.agentHeight;
        const float top = o.center.y + o.halfExtents.y + settings.cellHeight;
        // A floor cell is blocked when its height lies between bottom and top. Lowering bottom by
        // the agent height also blocks floor under a box that hangs too low to walk beneath: with
        // agent height 1.8, a box whose underside is at 1.0 reaches down to -0.8 and blocks a
        // floor at 0, while one whose underside is at 2.5 reaches only 0.7 and leaves it open.
        rcMarkConvexPolyArea(context, verts, 4, bottom, top, RC_NULL_AREA, *field);
    }
}

}  // namespace

// The order of the stages matters: checks come before anything that indexes or divides, carving
// before erosion, and the height shift is undone before Detour copies the polygons. On failure the
// reason goes to error, if given.
bool NavMesh::Build(const std::vector<NavGeometry>& surfaces,
                    const std::vector<NavObstacle>& obstacles, const NavBuildSettings& settings,
                    std::string* error) {
    // All three checks run before the loop starts; the first message in the order settings,
    // surfaces, obstacles is the one reported.
    for (const std::string& problem :
         {CheckSettings(settings), CheckSurfaces(surfaces), CheckObstacles(obstacles)}) {
        if (!problem.empty()) {
            return Fail(error, "navigation mesh: " + problem);
        }
    }
    const Soup soup = MergeSurfaces(surfaces);
    const float cs = settings.cellSize;
    const float ch = settings.cellHeight;

    // Recast puts a flat floor's surface just above its true height; starting the grid half a
    // cell below the lowest floor and shifting the result back by as much lands floors on their
    // true height.
    const float heightShift = 0.5f * ch;
    // With cells 0.1 high and the lowest floor at 0, the grid starts at -0.05. The floor lies half
    // a cell up, is rounded up to one whole cell, which is 0.05, and the later shift of 0.05
    // brings it back to 0. The extra cell on each side in x and z leaves a border around the
    // floor.
    glm::vec3 gridMin = soup.min - glm::vec3(cs, heightShift, cs);
    glm::vec3 gridMax = soup.max + glm::vec3(cs, ch, cs);
    // Counted in double and tested before Recast turns the sizes into ints, since a tiny cell size
    // could give a count no int can hold. At 0.1 cells, a 500 x 300 floor needs about 5002 x 3002
    // cells, some 15 million, and still fits.
    const double cellsX = std::ceil((static_cast<double>(gridMax.x) - gridMin.x) / cs);
    const double cellsZ = std::ceil((static_cast<double>(gridMax.z) - gridMin.z) / cs);
    if (cellsX > kMaxGridSide || cellsZ > kMaxGridSide || cellsX * cellsZ > kMaxGridCells) {
        return Fail(error, "navigation mesh: the surfaces span " +
                               std::to_string(static_cast<long long>(cellsX)) + " x " +
                               std::to_string(static_cast<long long>(cellsZ)) +
                               " cells, too many for settings.cellSize");
    }
    int width = 0;
    int height = 0;
    rcCalcGridSize(&gridMin.x, &gridMax.x, cs, &width, &height);
    // Recast clamps span heights at RC_SPAN_MAX_HEIGHT, so in a taller level the upper floors
    // would be squashed onto one height.
    const float verticalSpan = (gridMax.y - gridMin.y + settings.agentHeight) / ch;
    if (verticalSpan >= RC_SPAN_MAX_HEIGHT) {
        return Fail(error, "navigation mesh: the surfaces are too tall for settings.cellHeight");
    }

    // Height and radius round up and climb rounds down, so rounding never grants an agent more
    // than it can do. With 0.1 cells, a height of 1.75 becomes 18 cells, a radius of 0.25 becomes
    // 3 and a climb of 0.25 becomes 2.
    const int walkableHeight = static_cast<int>(std::ceil(settings.agentHeight / ch));
    const int walkableClimb = static_cast<int>(std::floor(settings.agentMaxClimb / ch));
    const int walkableRadius = static_cast<int>(std::ceil(settings.agentRadius / cs));

    // False turns off Recast's logging and timers.
    rcContext context(false);
    std::unique_ptr<rcHeightfield, HeightfieldDeleter> solid(rcAllocHeightfield());
    if (!solid ||
        !rcCreateHeightfield(&context, *solid, width, height, &gridMin.x, &gridMax.x, cs, ch)) {
        return Fail(error, "navigation mesh: out of memory for the height field");
    }
    if (!rcRasterizeTriangles(&context, soup.vertices.data(),
                              static_cast<int>(soup.vertices.size() / 3), soup.triangles.data(),
                              soup.areas.data(), static_cast<int>(soup.areas.size()), *solid,
                              walkableClimb)) {
        return Fail(error, "navigation mesh: could not rasterise the surfaces");
    }
    // The first filter makes a low step walkable when it rises no more than the climb above
    // walkable floor; the second clears spans without enough headroom. In the reverse order, the
    // first could mark a span walkable again that had just been cleared for headroom.
    rcFilterLowHangingWalkableObstacles(&context, walkableClimb, *solid);
    rcFilterWalkableLowHeightSpans(&context, walkableHeight, *solid);

    std::unique_ptr<rcCompactHeightfield, CompactDeleter> field(rcAllocCompactHeightfield());
    if (!field ||
        !rcBuildCompactHeightfield(&context, walkableHeight, walkableClimb, *solid, *field)) {
        return Fail(error, "navigation mesh: out of memory for the compact height field");
    }
    // The compact field has its own copy of what it needs, so this memory can go before the later
    // stages allocate theirs.
    solid.reset();
    CarveObstacles(&context, obstacles, settings, field.get());
    // Erosion pulls the walkable area back from edges and carved boxes, so the mesh describes
    // where an agent's centre may be. The distance field has to exist before the regions, which
    // are grown from it. Isolated regions under 64 cells are dropped, and those under 400 cells
    // are merged into a neighbour where possible.
    if (!rcErodeWalkableArea(&context, walkableRadius, *field) ||
        !rcBuildDistanceField(&context, *field) ||
        !rcBuildRegions(&context, *field, 0, 8 * 8, 20 * 20)) {
        return Fail(error, "navigation mesh: could not partition the walkable area");
    }

    std::unique_ptr<rcContourSet, ContourDeleter> contours(rcAllocContourSet());
    // Wall edges longer than 12 units are split, which avoids long thin polygons; cells of 0.25
    // give 48 cells. Cells larger than 12 give 0, which Recast takes as no splitting.
    const int maxEdgeCells = static_cast<int>(12.0f / cs);
    if (!contours || !rcBuildContours(&context, *field, 0.9f, maxEdgeCells, *contours,
                                      RC_CONTOUR_TESS_WALL_EDGES)) {
        return Fail(error, "navigation mesh: could not trace the walkable outlines");
    }
    std::unique_ptr<rcPolyMesh, PolyMeshDeleter> polys(rcAllocPolyMesh());
    // The vertex limit per polygon is Detour's own, because a tile cannot hold larger polygons.
    if (!polys || !rcBuildPolyMesh(&context, *contours, DT_VERTS_PER_POLYGON, *polys)) {
        return Fail(error, "navigation mesh: could not build the polygons");
    }
    // Caught here to give a useful reason; dtCreateNavMeshData would refuse an empty mesh with a
    // bare false.
    if (polys->npolys == 0) {
        return Fail(error,
                    "navigation mesh: nothing is walkable (surfaces too small or too steep, or "
                    "covered by obstacles once shrunk by settings.agentRadius)");
    }
    // Detour indexes vertices with 16 bits and keeps 0xffff as the mark for no vertex.
    if (polys->nverts >= 0xffff) {
        return Fail(error,
                    "navigation mesh: too many vertices for one mesh; raise "
                    "settings.cellSize");
    }
    // Floors are flat: height samples inside polygons would only cost build time.
    std::unique_ptr<rcPolyMeshDetail, DetailDeleter> detail(rcAllocPolyMeshDetail());
    if (!detail || !rcBuildPolyMeshDetail(&context, *polys, *field, cs * 6, ch, *detail)) {
        return Fail(error, "navigation mesh: could not build the height detail");
    }

    // Polygon vertices are stored as cell counts from bmin, so moving the bounds moves them all.
    // Detail vertices are already world positions and must be shifted one by one.
    polys->bmin[1] -= heightShift;
    polys->bmax[1] -= heightShift;
    for (int i = 0; i < detail->nverts; ++i) {
        detail->verts[i * 3 + 1] -= heightShift;
    }
    // Recast leaves the polygon flags at zero for the caller to fill in.
    for (int i = 0; i < polys->npolys; ++i) {
        polys->flags[i] = polys->areas[i] == RC_WALKABLE_AREA ? kWalkableFlag : 0;
    }

    dtNavMeshCreateParams params;
    // Zeroing also sets what is not assigned below: no off-mesh connections, and a single tile at
    // position 0, 0.
    std::memset(&params, 0, sizeof(params));
    params.verts = polys->verts;
    params.vertCount = polys->nverts;
    params.polys = polys->polys;
    params.polyAreas = polys->areas;
    params.polyFlags = polys->flags;
    params.polyCount = polys->npolys;
    params.nvp = polys->nvp;
    params.detailMeshes = detail->meshes;
    params.detailVerts = detail->verts;
    params.detailVertsCount = detail->nverts;
    params.detailTris = detail->tris;
    params.detailTriCount = detail->ntris;
    // These three are in world units, unlike the cell counts of similar name that Recast was given
    // above.
    params.walkableHeight = settings.agentHeight;
    params.walkableRadius = settings.agentRadius;
    params.walkableClimb = settings.agentMaxClimb;
    rcVcopy(params.bmin, polys->bmin);
    rcVcopy(params.bmax, polys->bmax);
    params.cs = cs;
    params.ch = ch;
    // The tree lets Detour find polygons near a point without testing every polygon in the tile.
    params.buildBvTree = true;

    unsigned char* tileData = nullptr;
    int tileSize = 0;
    if (!dtCreateNavMeshData(&params, &tileData, &tileSize)) {
        return Fail(error, "navigation mesh: Detour rejected the polygons");
    }
    auto built = std::make_shared<NavMeshData>();
    const glm::vec3 meshMin(polys->bmin[0], polys->bmin[1], polys->bmin[2]);
    const glm::vec3 meshMax(polys->bmax[0], polys->bmax[1], polys->bmax[2]);
    // The tile buffer is handed over here: neither Build nor Load touches or frees it after
    // calling Init, whatever the result.
    if (!built->Init(tileData, tileSize, meshMin, meshMax)) {
        return Fail(error, "navigation mesh: out of memory for the mesh");
    }
    // Only the pointer is replaced, so whoever shares the previous mesh data keeps it unchanged.
    data = std::move(built);
    return true;
}

namespace {

// Rounds up to a multiple of four, as Detour does between the arrays of a tile: 13 becomes 16 and
// 16 stays 16.
std::size_t Aligned(std::size_t bytes) {
    return (bytes + 3) & ~std::size_t{3};
}

// Detour takes a tile's counts and indices as they stand: a file whose checksum was mended
// after its counts were changed would have it read and write past the tile. Every count must
// add up to the tile's size, and every index must point inside what it indexes.
bool TileIsSound(const unsigned char* data, std::size_t size) {
    // The header must fit before any of its fields can be read.
    if (size < sizeof(dtMeshHeader)) {
        return false;
    }
    const auto* header = reinterpret_cast<const dtMeshHeader*>(data);
    constexpr int kMost = 1 << 20;  // far past any hall; keeps the sums below in range
    const int counts[] = {header->polyCount,       header->vertCount,       header->maxLinkCount,
                          header->detailMeshCount, header->detailVertCount, header->detailTriCount,
                          header->bvNodeCount,     header->offMeshConCount, header->offMeshBase};
    // A negative count would turn into a huge size once converted to size_t below.
    for (const int count : counts) {
        if (count < 0 || count > kMost) {
            return false;
        }
    }
    // Polygons before offMeshBase are ground and each needs a detail mesh, while there may be no
    // more detail meshes than polygons; the detail loop below relies on that when it reads
    // polys[d]. At least one link is required because Detour writes to the last link when it adds
    // the tile.
    if (header->magic != DT_NAVMESH_MAGIC || header->version != DT_NAVMESH_VERSION ||
        header->polyCount == 0 || header->maxLinkCount == 0 ||
        header->offMeshBase + header->offMeshConCount > header->polyCount ||
        header->detailMeshCount < header->offMeshBase ||
        header->detailMeshCount > header->polyCount) {
        return false;
    }
    const auto n = [](int count) { return static_cast<std::size_t>(count); };
    std::size_t at = Aligned(sizeof(dtMeshHeader));
    // Returns where the next array starts and moves past it. The calls below must follow Detour's
    // tile layout exactly, including arrays whose contents are not examined, or every later
    // pointer would be off.
    const auto take = [&](std::size_t bytes) {
        const std::size_t start = at;
        at += Aligned(bytes);
        return data + start;
    };
    take(sizeof(float) * 3 * n(header->vertCount));
    const auto* polys =
        reinterpret_cast<const dtPoly*>(take(sizeof(dtPoly) * n(header->polyCount)));
    take(sizeof(dtLink) * n(header->maxLinkCount));
    const auto* details = reinterpret_cast<const dtPolyDetail*>(
        take(sizeof(dtPolyDetail) * n(header->detailMeshCount)));
    take(sizeof(float) * 3 * n(header->detailVertCount));
    // Four bytes per triangle: three corner numbers and one byte of edge flags.
    const unsigned char* triangles = take(4 * n(header->detailTriCount));
    const auto* nodes =
        reinterpret_cast<const dtBVNode*>(take(sizeof(dtBVNode) * n(header->bvNodeCount)));
    const auto* links = reinterpret_cast<const dtOffMeshConnection*>(
        take(sizeof(dtOffMeshConnection) * n(header->offMeshConCount)));
    // Nothing behind the pointers from take is read before this test, since until then the arrays
    // might reach past the buffer. Leftover bytes are refused as well as missing ones.
    if (at != size) {
        return false;
    }
    for (int p = 0; p < header->polyCount; ++p) {
        const dtPoly& poly = polys[p];
        if (poly.vertCount < 1 || poly.vertCount > DT_VERTS_PER_POLYGON) {
            return false;
        }
        for (int v = 0; v < poly.vertCount; ++v) {
            // A neighbour is stored as its polygon index plus one, with 0 for none. With 10
            // polygons, 10 means the last one and is valid, while 11 is not. Entries marked
            // DT_EXT_LINK hold a tile side rather than an index.
            const bool outside =
                (poly.neis[v] & DT_EXT_LINK) == 0 && poly.neis[v] > header->polyCount;
            if (poly.verts[v] >= header->vertCount || outside) {
                return false;
            }
        }
    }
    for (int d = 0; d < header->detailMeshCount; ++d) {
        const dtPolyDetail& detail = details[d];
        if (detail.vertBase + detail.vertCount > n(header->detailVertCount) ||
            detail.triBase + detail.triCount > n(header->detailTriCount)) {
            return false;
        }
        // Corner numbers count the polygon's own vertices first and the detail vertices after
        // them: a polygon of 5 with 2 extra accepts 0 to 6.
        const int corners = polys[d].vertCount + detail.vertCount;
        for (int t = 0; t < detail.triCount; ++t) {
            const unsigned char* triangle = triangles + 4 * (detail.triBase + t);
            if (triangle[0] >= corners || triangle[1] >= corners || triangle[2] >= corners) {
                return false;
            }
        }
    }
    for (int b = 0; b < header->bvNodeCount; ++b) {
        const int i = nodes[b].i;
        // A leaf stores a polygon index, zero or more; an inner node stores, negated, how many
        // nodes to skip. Widening before the negation matters because the lowest int has no
        // positive counterpart.
        if (i >= header->polyCount || (i < 0 && -static_cast<long long>(i) > header->bvNodeCount)) {
            return false;
        }
    }
    for (int o = 0; o < header->offMeshConCount; ++o) {
        if (links[o].poly >= header->polyCount) {
            return false;
        }
    }
    return true;
}

}  // namespace

// The entry is a full copy, so it stays valid after the mesh is rebuilt or destroyed. The bounds
// are saved beside the tile because Init takes them separately.
std::optional<NavMeshCache::Entry> NavMesh::Saved() const {
    if (!data || data->Mesh() == nullptr) {
        return std::nullopt;
    }
    // Build packs the whole level into one tile, so the first slot holds everything.
    const dtMeshTile* tile = data->Mesh()->getTile(0);
    if (tile == nullptr || tile->data == nullptr || tile->dataSize <= 0) {
        return std::nullopt;
    }
    NavMeshCache::Entry entry;
    entry.tile.assign(tile->data, tile->data + tile->dataSize);
    entry.boundsMin = data->BoundsMin();
    entry.boundsMax = data->BoundsMax();
    return entry;
}

bool NavMesh::Load(const NavMeshCache::Entry& entry) {
    // Init takes the size as an int, so a larger tile could not be passed on.
    if (entry.tile.empty() || entry.tile.size() > static_cast<std::size_t>(INT32_MAX)) {
        return false;
    }
    // The entry stays with the caller, so the mesh gets its own copy. It comes from Detour's
    // allocator, like the buffer Build receives from dtCreateNavMeshData.
    auto* tileData = static_cast<unsigned char*>(dtAlloc(entry.tile.size(), DT_ALLOC_PERM));
    if (tileData == nullptr) {
        return false;
    }
    std::memcpy(tileData, entry.tile.data(), entry.tile.size());
    if (!TileIsSound(tileData, entry.tile.size())) {
        // Init has not been given the buffer yet, so it must be freed here.
        dtFree(tileData);
        return false;
    }
    auto loaded = std::make_shared<NavMeshData>();
    if (!loaded->Init(tileData, static_cast<int>(entry.tile.size()), entry.boundsMin,
                      entry.boundsMax)) {
        return false;
    }
    data = std::move(loaded);
    return true;
}

// The corners pointer must not be null. It is cleared first, so old corners never survive a failed
// call. False does not always mean empty: for a target off the mesh, the route towards the nearest
// mesh point is still written.
bool NavMesh::FindPath(glm::vec3 from, glm::vec3 to, std::vector<glm::vec3>* corners) const {
    corners->clear();
    if (!data || !Finite(from) || !Finite(to)) {
        return false;
    }
    const glm::vec3 reach(2.0f, 2.0f, 2.0f);
    glm::vec3 start;
    const dtPolyRef startRef = data->Nearest(from, reach, &start);
    if (startRef == 0) {
        return false;
    }
    glm::vec3 end;
    dtPolyRef endRef = data->Nearest(to, reach, &end);
    // Remembered now, because endRef is overwritten when the target has to be looked up without a
    // distance limit.
    const bool endOnMesh = endRef != 0;
    if (!endOnMesh) {
        endRef = data->NearestAnywhere(to, &end);
    }
    // Route comes first on purpose: with the operands swapped, an off-mesh target would skip it
    // and leave the corners empty.
    return data->Route(start, startRef, end, endRef, corners) && endOnMesh;
}

std::optional<glm::vec3> NavMesh::ClosestPoint(glm::vec3 p, float searchRadius) const {
    if (!data || !Finite(p) || !std::isfinite(searchRadius) || searchRadius < 0) {
        return std::nullopt;
    }
    glm::vec3 nearest;
    // Nearest gets the same reach on each axis, so a hit can lie farther away than the radius.
    // With radius 1, a point offset by 0.9 in both x and z is about 1.27 away and is refused here.
    if (data->Nearest(p, glm::vec3(searchRadius), &nearest) == 0 ||
        glm::distance(nearest, p) > searchRadius) {
        return std::nullopt;
    }
    return nearest;
}

// Distance counts height too, so a point well above the floor is not on the mesh. A negative or
// non-finite tolerance gives false.
bool NavMesh::IsOnMesh(glm::vec3 p, float tolerance) const {
    return ClosestPoint(p, tolerance).has_value();
}

// Returns a plain list with three positions per triangle and no sharing of vertices, taken from
// the detail triangles.
std::vector<glm::vec3> NavMesh::DebugTriangles() const {
    std::vector<glm::vec3> triangles;
    if (!data) {
        return triangles;
    }
    const dtNavMesh& mesh = *data->Mesh();
    for (int t = 0; t < mesh.getMaxTiles(); ++t) {
        const dtMeshTile* tile = mesh.getTile(t);
        // Tile slots that are not in use have no header.
        if (tile == nullptr || tile->header == nullptr) {
            continue;
        }
        for (int p = 0; p < tile->header->polyCount; ++p) {
            const dtPoly& poly = tile->polys[p];
            // Off-mesh connections are stored as polygons too, but have no surface and may have no
            // entry in detailMeshes.
            if (poly.getType() != DT_POLYTYPE_GROUND) {
                continue;
            }
            const dtPolyDetail& detailMesh = tile->detailMeshes[p];
            for (int k = 0; k < detailMesh.triCount; ++k) {
                const unsigned char* tri = &tile->detailTris[(detailMesh.triBase + k) * 4];
                for (int c = 0; c < 3; ++c) {
                    // Uses the same corner numbering that TileIsSound checks: in a polygon of 5
                    // vertices, corner 3 is its own fourth vertex, while corner 6 is the detail
                    // vertex at vertBase + 1.
                    const float* v =
                        tri[c] < poly.vertCount
                            ? &tile->verts[poly.verts[tri[c]] * 3]
                            : &tile->detailVerts[(detailMesh.vertBase + tri[c] - poly.vertCount) *
                                                 3];
                    triangles.emplace_back(v[0], v[1], v[2]);
                }
            }
        }
    }
    return triangles;
}

}  // namespace host
