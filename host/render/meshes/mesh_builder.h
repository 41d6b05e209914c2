#pragma once
#include <cstddef>
#include <cstdint>
#include <vector>

#include <glm/glm.hpp>

#include "host/render/meshes/mesh_data.h"

namespace host {

// Appends flat-shaded low-poly shapes to one mesh. Each shape is made in its own frame and
// placed by `transform`; a mirroring transform keeps faces pointing outwards. Every face gets
// its own vertices, so its normal is the face's own, and faces with no area are dropped so
// that no normal is ever undefined.
class MeshBuilder {
public:
    // Proportions of a cut gem, standing on its culet with the table on top. Ratios are of the
    // girdle radius; heights are in metres.
    struct GemCut {
        int sides = 8;
        float radius = 0.1f;
        float table = 0.55f;
        float crown = 0.035f;
        float girdle = 0.01f;
        float pavilion = 0.06f;
        // 0 ends the pavilion in a point; more leaves a flat base to stand on.
        float culet = 0.0f;
    };

    // Centred on the origin.
    MeshBuilder& Box(const glm::vec3& size, const glm::mat4& transform, const glm::vec4& color);
    // Centred on the origin; the bevel is limited to just under half the smallest side.
    MeshBuilder& BevelBox(const glm::vec3& size, float bevel, const glm::mat4& transform,
                          const glm::vec4& color);
    // Rectangular frustum standing on y = 0: ingots, plinths, drawers with sloped fronts.
    MeshBuilder& TaperedBox(const glm::vec2& bottom, const glm::vec2& top, float height,
                            const glm::mat4& transform, const glm::vec4& color);
    // Regular n-sided frustum around the y axis from y = 0 to `height`; a radius of 0 ends in
    // a point. The first corner lies on +X.
    MeshBuilder& Frustum(int sides, float bottomRadius, float topRadius, float height,
                         const glm::mat4& transform, const glm::vec4& color);
    MeshBuilder& Prism(int sides, float radius, float height, const glm::mat4& transform,
                       const glm::vec4& color);
    MeshBuilder& Cone(int sides, float radius, float height, const glm::mat4& transform,
                      const glm::vec4& color);
    // A tube (open pot, basket, crown band) with walls of `thickness` and a flat rim on top.
    MeshBuilder& Tube(int sides, float bottomRadius, float topRadius, float height, float thickness,
                      const glm::mat4& transform, const glm::vec4& color);
    // A convex outline in the xz plane, counter-clockwise seen from above (+Y), extruded from
    // y = `bottom` to y = `top`.
    MeshBuilder& Slab(const std::vector<glm::vec2>& outline, float bottom, float top,
                      const glm::mat4& transform, const glm::vec4& color);
    // Centred on the origin; 0 subdivisions is an icosahedron (20 faces), each step quadruples.
    MeshBuilder& IcoSphere(int subdivisions, float radius, const glm::mat4& transform,
                           const glm::vec4& color);
    MeshBuilder& UvSphere(int segments, int rings, float radius, const glm::mat4& transform,
                          const glm::vec4& color);
    // An icosphere with its corners pushed in and out by up to `jitter` (a fraction of the
    // radius) and cut flat at top and bottom, fitted into `size` around the origin. The same
    // seed gives the same rock; faces vary slightly in shade like chipped stone.
    MeshBuilder& Rock(const glm::vec3& size, float jitter, std::uint32_t seed,
                      const glm::mat4& transform, const glm::vec4& color);
    // A ring lying in the xz plane around the y axis, centred on the origin.
    MeshBuilder& Torus(int majorSegments, int minorSegments, float majorRadius, float minorRadius,
                       const glm::mat4& transform, const glm::vec4& color);
    // Points at y = 0 and y = `height`, corners on the x and z axes at `radius`.
    MeshBuilder& Octahedron(float radius, float height, const glm::mat4& transform,
                            const glm::vec4& color);
    // Standing on y = 0. Alternate facets of crown and pavilion take `facetColor`, which is
    // what makes a low-poly gem sparkle under flat shading.
    MeshBuilder& Gem(const GemCut& cut, const glm::mat4& transform, const glm::vec4& color,
                     const glm::vec4& facetColor);
    // A flat convex polygon, counter-clockwise seen from the side it faces, in mesh space.
    MeshBuilder& Polygon(const std::vector<glm::vec3>& corners, const glm::vec4& color);
    // Another mesh placed by `transform`.
    MeshBuilder& Append(const MeshData& mesh, const glm::mat4& transform);

    std::size_t TriangleCount() const { return mesh.indices.size() / 3; }
    // The mesh so far, with its bounds.
    MeshData Build() const;

private:
    // A face in the shape's own frame; placed, wound and added by Face.
    void Face(const glm::mat4& transform, const glm::vec3* corners, std::size_t count,
              const glm::vec4& color);
    void AddPlanar(const glm::vec3* corners, std::size_t count, const glm::vec4& color);

    MeshData mesh;
};

}  // namespace host
