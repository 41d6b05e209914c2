/*
 * Builds flat-shaded triangle meshes out of parametric shapes. A primitive works out corner sets
 * in its own frame, winds them outwards through AwayFrom or Oriented, and passes them to Face,
 * which places them and decides whether the polygon is flat enough for one normal. AddPlanar then
 * writes the vertices and indices into the member `mesh`, which the calls share and extend.
 * Polygon leaves the winding to its caller, and Append copies a finished mesh straight in. Calls
 * can be chained in any order, and Build returns a copy with bounds at any point.
 */
#include "host/render/meshes/mesh_builder.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <map>
#include <utility>

#include <glm/gtc/constants.hpp>
#include <glm/gtc/matrix_inverse.hpp>

#include "host/render/meshes/mesh_palette.h"

namespace host {

namespace {

// Below this a triangle is too small to have a trustworthy direction (about 10 micrometres a
// side), far under anything the camera can show.
constexpr float degenerateCross = 1e-10f;
// Bounds the work one call can cause: a torus at the cap in both directions is already 256 * 256 =
// 65536 faces.
constexpr int maxSides = 256;

// Three corners are the fewest that enclose an area. A count of 0 or below becomes 3, so callers
// can divide a full turn by the result.
int ClampSides(int sides) {
    return std::clamp(sides, 3, maxSides);
}

// Sums the cross products round the closed loop. The direction follows the winding and the length
// is twice the area: the unit square (0,0,0), (1,0,0), (1,1,0), (0,1,0) gives (0,0,2). Repeated
// corners add nothing, so polygons with collapsed edges still get a usable direction.
glm::vec3 NewellNormal(const glm::vec3* corners, std::size_t count) {
    glm::vec3 normal(0.0f);
    for (std::size_t i = 0; i < count; ++i) {
        normal += glm::cross(corners[i], corners[(i + 1) % count]);
    }
    return normal;
}

// The plain average of the corners, not weighted by area. It lies inside a convex polygon, which
// is all the orientation tests need. `count` must not be 0.
glm::vec3 Centroid(const glm::vec3* corners, std::size_t count) {
    glm::vec3 sum(0.0f);
    for (std::size_t i = 0; i < count; ++i) {
        sum += corners[i];
    }
    return sum / static_cast<float>(count);
}

bool IsFinite(const glm::vec3& value) {
    return std::isfinite(value.x) && std::isfinite(value.y) && std::isfinite(value.z);
}

// Angle 0 lies on +X and a quarter turn on +Z, so growing angles run clockwise seen from above.
// Shapes built on this still need their faces oriented.
glm::vec3 OnCircle(float radius, float angle, float y) {
    return glm::vec3(radius * std::cos(angle), y, radius * std::sin(angle));
}

// A repeatable hash to [0, 1): rocks must look the same on every run and every machine.
float Hash01(std::uint32_t seed, std::uint32_t index) {
    // The offset added to `index` keeps seed 0 with index 0 from starting at zero, a value that
    // the shifts and multiplications below would leave at zero.
    std::uint32_t value = seed * 0x9E3779B9u ^ (index + 0x7F4A7C15u) * 0x85EBCA6Bu;
    value ^= value >> 16;
    value *= 0x7FEB352Du;
    value ^= value >> 15;
    value *= 0x846CA68Bu;
    value ^= value >> 16;
    // Keeps the top 24 bits, as many as a float holds exactly. The largest result is therefore
    // (2^24 - 1) / 2^24, while dividing all 32 bits could round up to 1.
    return static_cast<float>(value >> 8) / static_cast<float>(1u << 24);
}

// Corners are shared by index here, unlike in the final mesh, so Rock can move a corner once and
// every triangle around it follows without a crack.
struct IcoMesh {
    std::vector<glm::vec3> points;
    std::vector<std::array<std::uint32_t, 3>> triangles;
};

// Makes a unit sphere from an icosahedron by splitting each triangle into four and pushing the new
// corners out to the surface. One step goes from 12 points and 20 triangles to 42 points and 80
// triangles.
IcoMesh MakeIcosphere(int subdivisions) {
    // The golden ratio: with it, the twelve points below are the corners of a regular icosahedron.
    const float t = (1.0f + std::sqrt(5.0f)) * 0.5f;
    IcoMesh ico;
    ico.points = {{-1, t, 0},  {1, t, 0},  {-1, -t, 0}, {1, -t, 0}, {0, -1, t},  {0, 1, t},
                  {0, -1, -t}, {0, 1, -t}, {t, 0, -1},  {t, 0, 1},  {-t, 0, -1}, {-t, 0, 1}};
    for (auto& point : ico.points) {
        point = glm::normalize(point);
    }
    ico.triangles = {{0, 11, 5}, {0, 5, 1},  {0, 1, 7},   {0, 7, 10}, {0, 10, 11},
                     {1, 5, 9},  {5, 11, 4}, {11, 10, 2}, {10, 7, 6}, {7, 1, 8},
                     {3, 9, 4},  {3, 4, 2},  {3, 2, 6},   {3, 6, 8},  {3, 8, 9},
                     {4, 9, 5},  {2, 4, 11}, {6, 2, 10},  {8, 6, 7},  {9, 8, 1}};
    // Growth is fourfold per step, so the cap of 4 stops at 20 * 256 = 5120 triangles.
    const int steps = std::clamp(subdivisions, 0, 4);
    for (int step = 0; step < steps; ++step) {
        // Only edges of the current level are looked up, so the map starts empty at each step. The
        // indices it holds stay valid because points are only appended.
        std::map<std::pair<std::uint32_t, std::uint32_t>, std::uint32_t> midpoints;
        auto midpoint = [&](std::uint32_t a, std::uint32_t b) {
            // Two neighbouring triangles name their common edge in opposite directions. Sorting
            // the pair lets both find the same midpoint; a second copy would be jittered
            // differently by Rock and open a gap.
            const auto key = std::make_pair(std::min(a, b), std::max(a, b));
            const auto found = midpoints.find(key);
            if (found != midpoints.end()) {
                return found->second;
            }
            // The middle of a chord lies inside the sphere, so it is pushed back out to length 1.
            // Normalizing makes halving the sum unnecessary.
            ico.points.push_back(glm::normalize(ico.points[a] + ico.points[b]));
            const auto index = static_cast<std::uint32_t>(ico.points.size() - 1);
            midpoints.emplace(key, index);
            return index;
        };
        std::vector<std::array<std::uint32_t, 3>> finer;
        finer.reserve(ico.triangles.size() * 4);
        for (const auto& tri : ico.triangles) {
            const std::uint32_t ab = midpoint(tri[0], tri[1]);
            const std::uint32_t bc = midpoint(tri[1], tri[2]);
            const std::uint32_t ca = midpoint(tri[2], tri[0]);
            // Three corner triangles and one in the middle, each listed in the same turning
            // direction as its parent.
            finer.push_back({tri[0], ab, ca});
            finer.push_back({tri[1], bc, ab});
            finer.push_back({tri[2], ca, bc});
            finer.push_back({ab, bc, ca});
        }
        ico.triangles = std::move(finer);
    }
    return ico;
}

}  // namespace

// Adds one flat convex polygon as a fan around its first corner, with one normal for all its
// vertices. The corners must already be in mesh space and wound to face outwards, since the normal
// is taken from their order.
void MeshBuilder::AddPlanar(const glm::vec3* corners, std::size_t count, const glm::vec4& color) {
    const glm::vec3 newell = NewellNormal(corners, count);
    const float length = glm::length(newell);
    // Written as a negated comparison so that a NaN length is rejected too.
    if (!(length > degenerateCross)) {
        return;
    }
    const glm::vec3 normal = newell / length;
    // New indices are relative to this, and it is also the size to roll back to if no triangle
    // survives.
    const auto base = static_cast<std::uint32_t>(mesh.vertices.size());
    for (std::size_t i = 0; i < count; ++i) {
        mesh.vertices.push_back({corners[i], normal, color});
    }
    bool any = false;
    for (std::size_t i = 1; i + 1 < count; ++i) {
        // The dot product with the normal is twice the triangle's area, and negative if it turns
        // against the polygon. For a cone side with corners low0, low1, tip, tip, the first fan
        // triangle is real and the second, low0, tip, tip, gives 0.
        const glm::vec3 cross = glm::cross(corners[i] - corners[0], corners[i + 1] - corners[0]);
        // Collapsed corners (a frustum side meeting a point) leave slivers: skip them.
        if (!(glm::dot(cross, normal) > degenerateCross)) {
            continue;
        }
        mesh.indices.push_back(base);
        mesh.indices.push_back(base + static_cast<std::uint32_t>(i));
        mesh.indices.push_back(base + static_cast<std::uint32_t>(i + 1));
        any = true;
    }
    // Vertices without a triangle would draw nothing but would still stretch the bounds that Build
    // computes.
    if (!any) {
        mesh.vertices.resize(base);
    }
}

// Takes corners wound outwards in the shape's frame and adds them in mesh space, as one polygon
// when they are flat or as separate triangles when they are not.
void MeshBuilder::Face(const glm::mat4& transform, const glm::vec3* corners, std::size_t count,
                       const glm::vec4& color) {
    if (count < 3) {
        return;
    }
    std::vector<glm::vec3> placed(count);
    for (std::size_t i = 0; i < count; ++i) {
        placed[i] = glm::vec3(transform * glm::vec4(corners[i], 1.0f));
        // One infinite or NaN corner drops the whole face. Nothing has been written yet, so the
        // mesh and its bounds stay finite.
        if (!IsFinite(placed[i])) {
            return;
        }
    }
    // A negative determinant means the transform mirrors, as a scale of (-1, 1, 1) does, which
    // turns an outward winding inward. Reversing the corners turns it back.
    if (glm::determinant(glm::mat3(transform)) < 0.0f) {
        std::reverse(placed.begin(), placed.end());
    }
    // Three points always share a plane, so the flatness test below has nothing to decide.
    if (count == 3) {
        AddPlanar(placed.data(), 3, color);
        return;
    }
    const glm::vec3 newell = NewellNormal(placed.data(), count);
    const float length = glm::length(newell);
    // `reach` measures the size of the face and `offPlane` its largest distance from the average
    // plane. The tolerance grows with the face: at a reach of 0.3 it is 0.0001 * 0.3 + 0.0000001 =
    // 0.0000301. The constant part absorbs rounding on tiny faces.
    float reach = 0.0f;
    float offPlane = 0.0f;
    if (length > degenerateCross) {
        const glm::vec3 normal = newell / length;
        const glm::vec3 centre = Centroid(placed.data(), count);
        for (const auto& point : placed) {
            reach = std::max(reach, glm::length(point - centre));
            offPlane = std::max(offPlane, std::abs(glm::dot(point - centre, normal)));
        }
    }
    // A bent quad (a squashed torus, a sheared box) would get one averaged normal that fits
    // none of its halves: split it so that each triangle keeps its own.
    if (length > degenerateCross && offPlane <= 1e-4f * reach + 1e-7f) {
        AddPlanar(placed.data(), count, color);
        return;
    }
    // Also reached when the polygon as a whole has almost no area; AddPlanar then judges each
    // triangle by itself and drops the empty ones.
    for (std::size_t i = 1; i + 1 < count; ++i) {
        const std::array<glm::vec3, 3> tri = {placed[0], placed[i], placed[i + 1]};
        AddPlanar(tri.data(), 3, color);
    }
}

namespace {

// Orients a face so that it looks along `outward`; primitives describe their faces by corner
// sets and leave the winding to this, so a shape cannot come out inside-out.
std::vector<glm::vec3> Oriented(std::vector<glm::vec3> corners, const glm::vec3& outward) {
    // The whole loop is used rather than two edges, because the first corners may coincide and
    // give no direction. A dot product of exactly 0 leaves the order as it is.
    if (glm::dot(NewellNormal(corners.data(), corners.size()), outward) < 0.0f) {
        std::reverse(corners.begin(), corners.end());
    }
    return corners;
}

// For convex shapes every face looks away from any inner point.
std::vector<glm::vec3> AwayFrom(std::vector<glm::vec3> corners, const glm::vec3& inner) {
    // `inner` has to lie strictly inside the shape. On the plane of a face, the direction no
    // longer tells one side of that face from the other.
    const glm::vec3 outward = Centroid(corners.data(), corners.size()) - inner;
    return Oriented(std::move(corners), outward);
}

}  // namespace

MeshBuilder& MeshBuilder::Box(const glm::vec3& size, const glm::mat4& transform,
                              const glm::vec4& color) {
    // With a bevel of 0, BevelBox returns after the six main faces, so a box is 12 triangles.
    return BevelBox(size, 0.0f, transform, color);
}

MeshBuilder& MeshBuilder::BevelBox(const glm::vec3& size, float bevel, const glm::mat4& transform,
                                   const glm::vec4& color) {
    // Taking the absolute value makes a negative size give the same box as a positive one.
    const glm::vec3 half = glm::abs(size) * 0.5f;
    // Staying below half the smallest side keeps every main face from shrinking to nothing. For a
    // size of (0.2, 0.1, 0.3) the limit is 0.05 * 0.95 = 0.0475, which leaves `inner.y` at 0.0025.
    const float limit = std::min(half.x, std::min(half.y, half.z)) * 0.95f;
    const float b = std::isfinite(bevel) ? std::clamp(bevel, 0.0f, limit) : 0.0f;
    const glm::vec3 inner = half - glm::vec3(b);
    const glm::vec3 origin(0.0f);
    auto put = [&](std::vector<glm::vec3> corners) {
        const auto face = AwayFrom(std::move(corners), origin);
        Face(transform, face.data(), face.size(), color);
    };
    // Main faces.
    for (int axis = 0; axis < 3; ++axis) {
        // The two other axes in cyclic order: axis 1 gives u = 2 and v = 0.
        const int u = (axis + 1) % 3;
        const int v = (axis + 2) % 3;
        for (const float side : {-1.0f, 1.0f}) {
            std::vector<glm::vec3> corners;
            for (const auto& uv :
                 {glm::vec2(-1, -1), glm::vec2(1, -1), glm::vec2(1, 1), glm::vec2(-1, 1)}) {
                glm::vec3 point(0.0f);
                point[axis] = side * half[axis];
                point[u] = uv.x * inner[u];
                point[v] = uv.y * inner[v];
                corners.push_back(point);
            }
            put(corners);
        }
    }
    // Without a bevel the chamfers and corner triangles would have no area.
    if (b <= 0.0f) {
        return *this;
    }
    // The corner of sign `s` pushed out to the face of `axis`.
    auto onFace = [&](const glm::vec3& s, int axis) {
        // Each corner sign names three points, one per adjoining face. With half = (1, 1, 1) and b
        // = 0.2, sign (1, 1, 1) on axis 0 gives (1, 0.8, 0.8). Main faces, chamfers and corner
        // triangles all use these positions, so they meet without gaps.
        glm::vec3 point = s * inner;
        point[axis] = s[axis] * half[axis];
        return point;
    };
    // Edge chamfers run along `axis` between the faces of the two other axes.
    for (int axis = 0; axis < 3; ++axis) {
        const int u = (axis + 1) % 3;
        const int v = (axis + 2) % 3;
        for (const float su : {-1.0f, 1.0f}) {
            for (const float sv : {-1.0f, 1.0f}) {
                glm::vec3 low(0.0f);
                glm::vec3 high(0.0f);
                low[axis] = -1.0f;
                high[axis] = 1.0f;
                low[u] = high[u] = su;
                low[v] = high[v] = sv;
                // The corners go round the strip: along one face, across, and back along the
                // other. A crossed order would cancel out in NewellNormal and the chamfer would
                // have no direction.
                put({onFace(low, u), onFace(high, u), onFace(high, v), onFace(low, v)});
            }
        }
    }
    for (const float sx : {-1.0f, 1.0f}) {
        for (const float sy : {-1.0f, 1.0f}) {
            for (const float sz : {-1.0f, 1.0f}) {
                const glm::vec3 s(sx, sy, sz);
                // The eight corner triangles close the shape: 6 faces, 12 chamfers and 8 corners
                // come to 44 triangles.
                put({onFace(s, 0), onFace(s, 1), onFace(s, 2)});
            }
        }
    }
    return *this;
}

MeshBuilder& MeshBuilder::TaperedBox(const glm::vec2& bottom, const glm::vec2& top, float height,
                                     const glm::mat4& transform, const glm::vec4& color) {
    const glm::vec2 b = glm::abs(bottom) * 0.5f;
    const glm::vec2 t = glm::abs(top) * 0.5f;
    const std::array<glm::vec2, 4> signs = {glm::vec2(-1, -1), glm::vec2(1, -1), glm::vec2(1, 1),
                                            glm::vec2(-1, 1)};
    std::vector<glm::vec3> low;
    std::vector<glm::vec3> high;
    for (const auto& s : signs) {
        // The second component of `bottom` and `top` is the depth along z, not a height.
        low.emplace_back(s.x * b.x, 0.0f, s.y * b.y);
        high.emplace_back(s.x * t.x, height, s.y * t.y);
    }
    const glm::vec3 inner(0.0f, height * 0.5f, 0.0f);
    auto put = [&](std::vector<glm::vec3> corners) {
        const auto face = AwayFrom(std::move(corners), inner);
        Face(transform, face.data(), face.size(), color);
    };
    // A `top` of zero size makes its cap collapse and be dropped, and the sides then close to a
    // point as triangles.
    put(low);
    put(high);
    for (std::size_t i = 0; i < 4; ++i) {
        const std::size_t j = (i + 1) % 4;
        put({low[i], low[j], high[j], high[i]});
    }
    return *this;
}

MeshBuilder& MeshBuilder::Frustum(int sides, float bottomRadius, float topRadius, float height,
                                  const glm::mat4& transform, const glm::vec4& color) {
    const int n = ClampSides(sides);
    const float step = glm::two_pi<float>() / static_cast<float>(n);
    std::vector<glm::vec3> low;
    std::vector<glm::vec3> high;
    for (int i = 0; i < n; ++i) {
        // Both rings use the same angles, so the lower and upper edge of a side are parallel and
        // the side is flat.
        low.push_back(OnCircle(std::abs(bottomRadius), step * static_cast<float>(i), 0.0f));
        high.push_back(OnCircle(std::abs(topRadius), step * static_cast<float>(i), height));
    }
    const glm::vec3 inner(0.0f, height * 0.5f, 0.0f);
    auto put = [&](std::vector<glm::vec3> corners) {
        const auto face = AwayFrom(std::move(corners), inner);
        Face(transform, face.data(), face.size(), color);
    };
    // The caps are single n-sided polygons. With a radius of 0 all corners of that cap coincide
    // and it is dropped. Six sides with two open radii give 4 + 4 + 12 = 20 triangles.
    put(low);
    put(high);
    for (int i = 0; i < n; ++i) {
        const int j = (i + 1) % n;
        put({low[i], low[j], high[j], high[i]});
    }
    return *this;
}

MeshBuilder& MeshBuilder::Prism(int sides, float radius, float height, const glm::mat4& transform,
                                const glm::vec4& color) {
    return Frustum(sides, radius, radius, height, transform, color);
}

MeshBuilder& MeshBuilder::Cone(int sides, float radius, float height, const glm::mat4& transform,
                               const glm::vec4& color) {
    return Frustum(sides, radius, 0.0f, height, transform, color);
}

MeshBuilder& MeshBuilder::Tube(int sides, float bottomRadius, float topRadius, float height,
                               float thickness, const glm::mat4& transform,
                               const glm::vec4& color) {
    const int n = ClampSides(sides);
    const float step = glm::two_pi<float>() / static_cast<float>(n);
    const float outerLow = std::abs(bottomRadius);
    const float outerHigh = std::abs(topRadius);
    // The wall stops at 95 percent of the smaller radius so that the hole cannot close or turn
    // inside-out. Radii of 0.1 and 0.2 with a thickness of 0.3 get a wall of 0.095. A non-finite
    // thickness counts as 0.
    const float wall = std::clamp(std::isfinite(thickness) ? thickness : 0.0f, 0.0f,
                                  std::min(outerLow, outerHigh) * 0.95f);
    const glm::vec4 innerColor = palette::Shade(color, 0.8f);
    // With a negative height the ring at y = `height` is the lower one, so the two rims swap the
    // directions they face.
    const float up = height >= 0.0f ? 1.0f : -1.0f;
    for (int i = 0; i < n; ++i) {
        const float a0 = step * static_cast<float>(i);
        const float a1 = step * static_cast<float>(i + 1);
        // A tube is not convex, so no inner point serves for AwayFrom. Each quad is given its
        // direction instead, taken from the middle of the side.
        const glm::vec3 radial = OnCircle(1.0f, (a0 + a1) * 0.5f, 0.0f);
        const glm::vec3 ob0 = OnCircle(outerLow, a0, 0.0f);
        const glm::vec3 ob1 = OnCircle(outerLow, a1, 0.0f);
        const glm::vec3 ot0 = OnCircle(outerHigh, a0, height);
        const glm::vec3 ot1 = OnCircle(outerHigh, a1, height);
        const glm::vec3 ib0 = OnCircle(outerLow - wall, a0, 0.0f);
        const glm::vec3 ib1 = OnCircle(outerLow - wall, a1, 0.0f);
        const glm::vec3 it0 = OnCircle(outerHigh - wall, a0, height);
        const glm::vec3 it1 = OnCircle(outerHigh - wall, a1, height);
        auto put = [&](std::vector<glm::vec3> corners, const glm::vec3& outward,
                       const glm::vec4& shade) {
            const auto face = Oriented(std::move(corners), outward);
            Face(transform, face.data(), face.size(), shade);
        };
        // Outer wall, inner wall, and the rims at `height` and at 0. There is no floor: the tube
        // is open right through. With a wall of 0 the rims have no area and are dropped.
        put({ob0, ob1, ot1, ot0}, radial, color);
        put({ib0, ib1, it1, it0}, -radial, innerColor);
        put({ot0, ot1, it1, it0}, glm::vec3(0, up, 0), color);
        put({ob0, ob1, ib1, ib0}, glm::vec3(0, -up, 0), color);
    }
    return *this;
}

MeshBuilder& MeshBuilder::Slab(const std::vector<glm::vec2>& outline, float bottom, float top,
                               const glm::mat4& transform, const glm::vec4& color) {
    if (outline.size() < 3) {
        return *this;
    }
    std::vector<glm::vec3> low;
    std::vector<glm::vec3> high;
    glm::vec2 middle(0.0f);
    for (const auto& point : outline) {
        low.emplace_back(point.x, bottom, point.y);
        high.emplace_back(point.x, top, point.y);
        middle += point;
    }
    // The average of the corners lies inside only if the outline is convex, and AwayFrom depends
    // on that. Given convexity, either turning direction of the outline works, and so does
    // `bottom` above `top`.
    middle /= static_cast<float>(outline.size());
    const glm::vec3 inner(middle.x, (bottom + top) * 0.5f, middle.y);
    auto put = [&](std::vector<glm::vec3> corners) {
        const auto face = AwayFrom(std::move(corners), inner);
        Face(transform, face.data(), face.size(), color);
    };
    put(low);
    put(high);
    for (std::size_t i = 0; i < outline.size(); ++i) {
        const std::size_t j = (i + 1) % outline.size();
        put({low[i], low[j], high[j], high[i]});
    }
    return *this;
}

MeshBuilder& MeshBuilder::IcoSphere(int subdivisions, float radius, const glm::mat4& transform,
                                    const glm::vec4& color) {
    const IcoMesh ico = MakeIcosphere(subdivisions);
    const glm::vec3 origin(0.0f);
    // Each triangle gets three vertices of its own although the icosphere shares them: one
    // subdivision gives 80 triangles and 240 vertices.
    for (const auto& tri : ico.triangles) {
        const auto face = AwayFrom(
            {ico.points[tri[0]] * radius, ico.points[tri[1]] * radius, ico.points[tri[2]] * radius},
            origin);
        Face(transform, face.data(), face.size(), color);
    }
    return *this;
}

MeshBuilder& MeshBuilder::UvSphere(int segments, int rings, float radius,
                                   const glm::mat4& transform, const glm::vec4& color) {
    const int around = ClampSides(segments);
    // At least two rings are needed, since a single one would run from pole to pole and have no
    // area.
    const int down = std::clamp(rings, 2, maxSides);
    const glm::vec3 origin(0.0f);
    auto point = [&](int ring, int segment) {
        const float polar = glm::pi<float>() * static_cast<float>(ring) / static_cast<float>(down);
        const float azimuth =
            glm::two_pi<float>() * static_cast<float>(segment) / static_cast<float>(around);
        return radius * glm::vec3(std::sin(polar) * std::cos(azimuth), std::cos(polar),
                                  std::sin(polar) * std::sin(azimuth));
    };
    for (int ring = 0; ring < down; ++ring) {
        for (int segment = 0; segment < around; ++segment) {
            // In the first ring the two upper corners both sit on the pole, so one of the two fan
            // triangles is empty and AddPlanar skips it.
            const auto face = AwayFrom({point(ring, segment), point(ring, segment + 1),
                                        point(ring + 1, segment + 1), point(ring + 1, segment)},
                                       origin);
            Face(transform, face.data(), face.size(), color);
        }
    }
    return *this;
}

MeshBuilder& MeshBuilder::Rock(const glm::vec3& size, float jitter, std::uint32_t seed,
                               const glm::mat4& transform, const glm::vec4& color) {
    // One subdivision: 42 corners to push about and 80 faces.
    IcoMesh ico = MakeIcosphere(1);
    const float bump = std::isfinite(jitter) ? std::clamp(jitter, 0.0f, 0.5f) : 0.0f;
    // Cutting below the poles gives the flat top and bottom a stack needs.
    constexpr float cut = 0.6f;
    for (std::size_t i = 0; i < ico.points.size(); ++i) {
        // Maps the hash from [0, 1) to [-1, 1) before scaling: a bump of 0.2 and a hash of 0.75
        // give 1 + 0.2 * 0.5 = 1.1. The hash depends on the corner's index, so the order in which
        // MakeIcosphere creates points is part of what a seed means.
        const float push =
            1.0f + bump * (Hash01(seed, static_cast<std::uint32_t>(i)) * 2.0f - 1.0f);
        glm::vec3 point = ico.points[i] * push;
        point.y = std::clamp(point.y, -cut, cut);
        ico.points[i] = point;
    }
    glm::vec3 low(ico.points[0]);
    glm::vec3 high(ico.points[0]);
    for (const auto& point : ico.points) {
        low = glm::min(low, point);
        high = glm::max(high, point);
    }
    // Uneven pushes shift the middle of the rock. Centring it again puts the origin inside, where
    // the AwayFrom call below expects it.
    const glm::vec3 centre = (low + high) * 0.5f;
    // Stretches the measured extent to exactly `size`: corners reaching both cuts span 1.2, so a
    // height of 0.3 scales y by 0.25 and the flats land at -0.15 and 0.15. The small floor
    // prevents a division by zero.
    const glm::vec3 scale = glm::abs(size) / glm::max(high - low, glm::vec3(1e-6f));
    for (auto& point : ico.points) {
        point = (point - centre) * scale;
    }
    std::uint32_t faceIndex = 0;
    for (const auto& tri : ico.triangles) {
        // The factor runs from 0.92 up to just under 1.08. Changing the seed keeps the shades from
        // repeating the numbers that pushed the corners.
        const float shade = 0.92f + 0.16f * Hash01(seed ^ 0xA511E9B3u, faceIndex++);
        const auto face =
            AwayFrom({ico.points[tri[0]], ico.points[tri[1]], ico.points[tri[2]]}, glm::vec3(0.0f));
        Face(transform, face.data(), face.size(), palette::Shade(color, shade));
    }
    return *this;
}

MeshBuilder& MeshBuilder::Torus(int majorSegments, int minorSegments, float majorRadius,
                                float minorRadius, const glm::mat4& transform,
                                const glm::vec4& color) {
    const int around = ClampSides(majorSegments);
    const int tube = ClampSides(minorSegments);
    const float major = std::abs(majorRadius);
    // A tube thicker than the ring would cross the axis and overlap itself. With a major radius of
    // 0.05 and a minor of 0.08, the minor becomes 0.05 and the hole just closes.
    const float minor = std::min(std::abs(minorRadius), major);
    auto point = [&](int i, int j) {
        const float theta =
            glm::two_pi<float>() * static_cast<float>(i) / static_cast<float>(around);
        const float phi = glm::two_pi<float>() * static_cast<float>(j) / static_cast<float>(tube);
        const float reach = major + minor * std::cos(phi);
        return glm::vec3(reach * std::cos(theta), minor * std::sin(phi), reach * std::sin(theta));
    };
    for (int i = 0; i < around; ++i) {
        const float theta =
            glm::two_pi<float>() * (static_cast<float>(i) + 0.5f) / static_cast<float>(around);
        // The centre of the tube halfway along this segment. Faces look away from it rather than
        // from the origin, because those lining the hole must face the axis.
        const glm::vec3 core = OnCircle(major, theta, 0.0f);
        for (int j = 0; j < tube; ++j) {
            std::vector<glm::vec3> corners = {point(i, j), point(i + 1, j), point(i + 1, j + 1),
                                              point(i, j + 1)};
            const glm::vec3 outward = Centroid(corners.data(), corners.size()) - core;
            const auto face = Oriented(std::move(corners), outward);
            Face(transform, face.data(), face.size(), color);
        }
    }
    return *this;
}

MeshBuilder& MeshBuilder::Octahedron(float radius, float height, const glm::mat4& transform,
                                     const glm::vec4& color) {
    const glm::vec3 bottom(0.0f);
    const glm::vec3 top(0.0f, height, 0.0f);
    const glm::vec3 inner(0.0f, height * 0.5f, 0.0f);
    for (int i = 0; i < 4; ++i) {
        const float a0 = glm::half_pi<float>() * static_cast<float>(i);
        const float a1 = glm::half_pi<float>() * static_cast<float>(i + 1);
        const glm::vec3 c0 = OnCircle(radius, a0, height * 0.5f);
        const glm::vec3 c1 = OnCircle(radius, a1, height * 0.5f);
        // Each quarter turn gives one face to the lower tip and one to the upper, eight in all.
        for (const auto& tip : {bottom, top}) {
            const auto face = AwayFrom({c0, c1, tip}, inner);
            Face(transform, face.data(), face.size(), color);
        }
    }
    return *this;
}

MeshBuilder& MeshBuilder::Gem(const GemCut& cut, const glm::mat4& transform, const glm::vec4& color,
                              const glm::vec4& facetColor) {
    const int n = ClampSides(cut.sides);
    const float step = glm::two_pi<float>() / static_cast<float>(n);
    const float radius = std::abs(cut.radius);
    // Heights are stacked from the culet up. The default cut has the girdle from 0.06 to 0.07 and
    // the table at 0.105.
    const float pavilionTop = std::abs(cut.pavilion);
    const float girdleTop = pavilionTop + std::abs(cut.girdle);
    const float tableY = girdleTop + std::abs(cut.crown);
    // Limiting both ratios to 1 keeps the table and culet no wider than the girdle, so the gem
    // stays convex as AwayFrom requires. The default table radius is 0.1 * 0.55 = 0.055.
    const float tableRadius = radius * std::clamp(cut.table, 0.0f, 1.0f);
    const float culetRadius = radius * std::clamp(cut.culet, 0.0f, 1.0f);
    const glm::vec3 inner(0.0f, (pavilionTop + girdleTop) * 0.5f, 0.0f);
    auto put = [&](std::vector<glm::vec3> corners, const glm::vec4& shade) {
        const auto face = AwayFrom(std::move(corners), inner);
        Face(transform, face.data(), face.size(), shade);
    };
    std::vector<glm::vec3> table;
    std::vector<glm::vec3> culet;
    for (int i = 0; i < n; ++i) {
        const float a0 = step * static_cast<float>(i);
        const float a1 = step * static_cast<float>(i + 1);
        // The table and culet rings sit half a step round, so crown and pavilion break into
        // alternating triangles instead of plain bands.
        const float half = a0 + step * 0.5f;
        // Equals `half` of the following side, so neighbouring facets meet on the same table and
        // culet corners.
        const float next = a1 + step * 0.5f;
        const glm::vec3 g0 = OnCircle(radius, a0, girdleTop);
        const glm::vec3 g1 = OnCircle(radius, a1, girdleTop);
        const glm::vec3 b0 = OnCircle(radius, a0, pavilionTop);
        const glm::vec3 b1 = OnCircle(radius, a1, pavilionTop);
        const glm::vec3 t0 = OnCircle(tableRadius, half, tableY);
        const glm::vec3 t1 = OnCircle(tableRadius, next, tableY);
        const glm::vec3 c0 = OnCircle(culetRadius, half, 0.0f);
        const glm::vec3 c1 = OnCircle(culetRadius, next, 0.0f);
        // One crown triangle stands on a girdle edge and points up; the next hangs from a table
        // edge and points down to the girdle corner between them.
        put({g0, g1, t0}, color);
        put({t0, g1, t1}, facetColor);
        put({b0, g0, g1, b1}, palette::Shade(color, 0.9f));
        put({b0, b1, c0}, facetColor);
        // With a culet of 0, `c0` and `c1` coincide and this facet is dropped, which leaves one
        // pavilion triangle per side. The default cut then has 8 * 5 + 6 = 46 triangles.
        put({c0, b1, c1}, color);
        table.push_back(t0);
        culet.push_back(c0);
    }
    // The rings gathered in the loop close the gem. A pointed culet has no area and is dropped
    // like any other empty face.
    put(table, palette::Shade(color, 1.08f));
    put(culet, color);
    return *this;
}

MeshBuilder& MeshBuilder::Polygon(const std::vector<glm::vec3>& corners, const glm::vec4& color) {
    // No orientation step runs here, so the order of the corners alone decides which side is
    // visible. Fewer than three corners add nothing.
    Face(glm::mat4(1.0f), corners.data(), corners.size(), color);
    return *this;
}

MeshBuilder& MeshBuilder::Append(const MeshData& other, const glm::mat4& transform) {
    // Under uneven scaling, normals need the inverse transpose to stay perpendicular: a scale of
    // (2, 1, 1) turns the direction (1, 1, 0) into (0.5, 1, 0), not (2, 1, 0).
    const glm::mat3 normalMatrix = glm::inverseTranspose(glm::mat3(transform));
    const bool mirrored = glm::determinant(glm::mat3(transform)) < 0.0f;
    const auto base = static_cast<std::uint32_t>(mesh.vertices.size());
    // Every vertex is copied, even one that no triangle uses, so that `base` plus an old index
    // still finds the right one.
    for (const auto& vertex : other.vertices) {
        MeshVertex placed = vertex;
        placed.position = glm::vec3(transform * glm::vec4(vertex.position, 1.0f));
        const glm::vec3 normal = normalMatrix * vertex.normal;
        const float length = glm::length(normal);
        // A normal of zero length cannot be normalized, so the source normal is kept.
        placed.normal = length > 0.0f ? normal / length : vertex.normal;
        mesh.vertices.push_back(placed);
    }
    // Adding to `i` instead of subtracting from the size avoids unsigned wrap-around on an empty
    // list. One or two leftover indices at the end are ignored.
    for (std::size_t i = 0; i + 2 < other.indices.size(); i += 3) {
        const std::uint32_t a = other.indices[i];
        std::uint32_t b = other.indices[i + 1];
        std::uint32_t c = other.indices[i + 2];
        const auto count = other.vertices.size();
        // An index beyond the other mesh's vertices would point at unrelated or absent vertices
        // here, so only that triangle is left out.
        if (a >= count || b >= count || c >= count) {
            continue;
        }
        if (mirrored) {
            // Swapping two corners reverses the winding, which a mirroring transform has flipped.
            std::swap(b, c);
        }
        mesh.indices.push_back(base + a);
        mesh.indices.push_back(base + b);
        mesh.indices.push_back(base + c);
    }
    return *this;
}

MeshData MeshBuilder::Build() const {
    // Bounds are set only on the copy, so the builder can go on adding shapes and be built again.
    MeshData built = mesh;
    if (built.vertices.empty()) {
        // An empty mesh has no first vertex to start from, so its bounds keep the values MeshData
        // gives them.
        return built;
    }
    // Starting from a real vertex rather than from zero keeps the origin out of the bounds of a
    // mesh that lies away from it.
    built.boundsMin = built.boundsMax = built.vertices.front().position;
    for (const auto& vertex : built.vertices) {
        built.boundsMin = glm::min(built.boundsMin, vertex.position);
        built.boundsMax = glm::max(built.boundsMax, vertex.position);
    }
    return built;
}

}  // namespace host
