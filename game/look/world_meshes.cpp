#include "game/look/world_meshes.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include <glm/gtc/constants.hpp>

#include "host/render/meshes/mesh_builder.h"
#include "host/render/meshes/mesh_palette.h"
#include "host/render/meshes/mesh_placement.h"

using host::MeshBuilder;
using host::MeshData;
using host::MeshPlacement;
using host::MeshVertex;

namespace {

using P = MeshPlacement;
namespace Pal = host::palette;

constexpr float wallHeight = 3.0f;
constexpr float wallThickness = 0.3f;
constexpr float tileThickness = 0.06f;

// The faces of `mesh` that look upwards, for a tile laid among others: its underside lies on
// the ground and its sides meet the neighbours' sides, so no camera above the floor sees them.
MeshData UpperFaces(const MeshData& mesh) {
    MeshBuilder builder;
    for (std::size_t i = 0; i + 2 < mesh.indices.size(); i += 3) {
        const MeshVertex& a = mesh.vertices[mesh.indices[i]];
        if (a.normal.y < 0.1f) {
            continue;
        }
        const glm::vec3 corners[] = {a.position, mesh.vertices[mesh.indices[i + 1]].position,
                                     mesh.vertices[mesh.indices[i + 2]].position};
        builder.Polygon({corners[0], corners[1], corners[2]}, a.color);
    }
    return builder.Build();
}

MeshData Tile(const glm::vec4& color) {
    MeshBuilder builder;
    // The bevel is the grout line: neighbouring tiles meet in a shallow groove.
    builder.BevelBox(glm::vec3(1.0f, tileThickness, 1.0f), 0.02f,
                     P::At(0.0f, -tileThickness * 0.5f, 0.0f), color);
    // A hall has dozens of tiles in view: the top and the grout are a third of a whole box.
    return UpperFaces(builder.Build());
}

// `corners` turned, if need be, so that they face `outward`.
std::vector<glm::vec3> Facing(std::vector<glm::vec3> corners, const glm::vec3& outward) {
    glm::vec3 normal(0.0f);
    for (std::size_t i = 0; i < corners.size(); ++i) {
        normal += glm::cross(corners[i], corners[(i + 1) % corners.size()]);
    }
    if (glm::dot(normal, outward) < 0.0f) {
        std::reverse(corners.begin(), corners.end());
    }
    return corners;
}

// A point on a rounded square's centre line and the outward direction there.
struct PathPoint {
    glm::vec2 position;
    glm::vec2 normal;
};

// The centre line of a rounded square: straight sides of `half` - `radius` either side of the
// middle, joined by quarter circles of `radius`.
struct RoundedSquare {
    float half;
    float radius;
};

float QuarterArc(const RoundedSquare& square) {
    return glm::half_pi<float>() * square.radius;
}

float StraightSide(const RoundedSquare& square) {
    return 2.0f * (square.half - square.radius);
}

float PerimeterOf(const RoundedSquare& square) {
    return 4.0f * (StraightSide(square) + QuarterArc(square));
}

glm::vec2 Turned(const glm::vec2& value, int quarters) {
    glm::vec2 turned = value;
    for (int i = 0; i < quarters; ++i) {
        turned = glm::vec2(-turned.y, turned.x);
    }
    return turned;
}

// Walked by arc length from the middle of the +x +z corner, turning towards -x first.
PathPoint PointAlong(const RoundedSquare& square, float distance) {
    const float perimeter = PerimeterOf(square);
    const float side = StraightSide(square) + QuarterArc(square);
    float along = std::fmod(distance, perimeter);
    if (along < 0.0f) {
        along += perimeter;
    }
    const int quadrant = std::min(3, static_cast<int>(along / side));
    along -= static_cast<float>(quadrant) * side;
    // Worked out for the first quarter (half a corner, a side, half the next corner), then
    // turned into place.
    const float inset = square.half - square.radius;
    const float halfArc = QuarterArc(square) * 0.5f;
    const float straight = StraightSide(square);
    glm::vec2 position;
    glm::vec2 normal;
    if (along < halfArc) {
        const float angle = glm::quarter_pi<float>() + along / square.radius;
        normal = glm::vec2(std::cos(angle), std::sin(angle));
        position = glm::vec2(inset) + square.radius * normal;
    } else if (along < halfArc + straight) {
        normal = glm::vec2(0.0f, 1.0f);
        position = glm::vec2(inset - (along - halfArc), square.half);
    } else {
        const float angle = glm::half_pi<float>() + (along - halfArc - straight) / square.radius;
        normal = glm::vec2(std::cos(angle), std::sin(angle));
        position = glm::vec2(-inset, inset) + square.radius * normal;
    }
    return {Turned(position, quadrant), Turned(normal, quadrant)};
}

// Pads share a rim and a disc; the icon is laid on top.
constexpr float padTop = 0.03f;

void AddPad(MeshBuilder& builder, const glm::vec4& color) {
    builder.Prism(24, 0.44f, padTop, glm::mat4(1.0f), color);
    builder.Tube(24, 0.48f, 0.48f, padTop + 0.012f, 0.05f, glm::mat4(1.0f), Pal::padRim);
}

// Screen-up on the floor is -z: the camera looks at the fronts of things, from +z.
std::vector<glm::vec2> HalfDisc(float radius, float flatZ, int steps) {
    std::vector<glm::vec2> outline;
    for (int i = 0; i <= steps; ++i) {
        const float angle = glm::pi<float>() * static_cast<float>(i) / static_cast<float>(steps);
        outline.emplace_back(radius * std::cos(angle), flatZ - radius * std::sin(angle));
    }
    return outline;
}

}  // namespace

MeshData WorldMeshes::FloorTile() {
    return Tile(Pal::tileCream);
}

MeshData WorldMeshes::FloorTileAlt() {
    return Tile(Pal::tileTerracotta);
}

MeshData WorldMeshes::Wall() {
    MeshBuilder builder;
    // The body stops inside the top trim: two tops in one plane would flicker.
    constexpr float body = wallHeight - 0.06f;
    builder.Box(glm::vec3(1.0f, body, wallThickness), P::At(0.0f, body * 0.5f, 0.0f),
                Pal::wallPeach);
    const float trimDepth = wallThickness + 0.04f;
    builder.Box(glm::vec3(1.0f, 0.18f, trimDepth), P::At(0.0f, 0.09f, 0.0f), Pal::baseboard);
    builder.Box(glm::vec3(1.0f, 0.06f, trimDepth - 0.01f), P::At(0.0f, 1.0f, 0.0f), Pal::wallTrim);
    builder.Box(glm::vec3(1.0f, 0.12f, trimDepth), P::At(0.0f, wallHeight - 0.06f, 0.0f),
                Pal::wallTrim);
    return builder.Build();
}

MeshData WorldMeshes::WallCorner() {
    MeshBuilder builder;
    const float side = wallThickness + 0.06f;
    constexpr float body = wallHeight - 0.07f;
    builder.Box(glm::vec3(side, body, side), P::At(0.0f, body * 0.5f, 0.0f),
                Pal::Shade(Pal::wallPeach, 0.94f));
    builder.Box(glm::vec3(side + 0.04f, 0.2f, side + 0.04f), P::At(0.0f, 0.1f, 0.0f),
                Pal::baseboard);
    builder.Box(glm::vec3(side + 0.06f, 0.14f, side + 0.06f), P::At(0.0f, wallHeight - 0.07f, 0.0f),
                Pal::wallTrim);
    return builder.Build();
}

MeshData WorldMeshes::Entrance() {
    MeshBuilder builder;
    constexpr float width = 3.0f;
    constexpr float opening = 2.4f;
    constexpr float post = (width - opening) * 0.5f;
    constexpr float depth = wallThickness + 0.08f;
    for (const float side : {-1.0f, 1.0f}) {
        const float x = side * (opening + post) * 0.5f;
        builder.Box(glm::vec3(post, wallHeight, depth), P::At(x, wallHeight * 0.5f, 0.0f),
                    Pal::wallTrim);
        builder.Box(glm::vec3(post, 0.2f, depth + 0.04f), P::At(x, 0.1f, 0.0f), Pal::baseboard);
        // Chamfered corners under the lintel soften the opening.
        const float corner = side * opening * 0.5f;
        const float brace = 0.25f;
        const std::vector<glm::vec2> chamfer = {
            {corner, opening}, {corner - side * brace, opening}, {corner, opening - brace}};
        builder.Slab(chamfer, -depth * 0.5f, depth * 0.5f, P::RotateX(-glm::half_pi<float>()),
                     Pal::wallTrim);
    }
    const float lintel = wallHeight - opening;
    builder.Box(glm::vec3(width, lintel, depth), P::At(0.0f, opening + lintel * 0.5f, 0.0f),
                Pal::wallTrim);
    builder.BevelBox(glm::vec3(0.4f, 0.3f, 0.06f), 0.04f,
                     P::At(0.0f, opening + lintel * 0.5f, depth * 0.5f + 0.03f), Pal::gold);
    // Striped awning over the way in, sloping down outwards.
    constexpr int stripes = 8;
    const float stripe = (width - 0.2f) / static_cast<float>(stripes);
    const float slope = 0.45f;
    for (int i = 0; i < stripes; ++i) {
        const float x = -(width - 0.2f) * 0.5f + stripe * (static_cast<float>(i) + 0.5f);
        const glm::mat4 panel =
            P::At(x, opening + 0.05f, depth * 0.5f) * P::RotateX(slope) * P::At(0.0f, 0.0f, 0.35f);
        builder.Box(glm::vec3(stripe, 0.03f, 0.7f), panel,
                    i % 2 == 0 ? Pal::awningRed : Pal::wallTrim);
        builder.Box(glm::vec3(stripe, 0.12f, 0.03f), panel * P::At(0.0f, -0.05f, 0.35f),
                    i % 2 == 0 ? Pal::awningRed : Pal::wallTrim);
    }
    builder.BevelBox(glm::vec3(2.0f, 0.02f, 0.9f), 0.008f, P::At(0.0f, 0.01f, 0.0f),
                     Pal::Shade(Pal::tileTerracotta, 0.8f));
    return builder.Build();
}

MeshData WorldMeshes::Hall2Cover() {
    MeshBuilder builder;
    // Everything stays inside the unit cube, so that scaling it to a hall covers exactly that.
    constexpr float body = 0.94f;
    constexpr float capTop = 0.7f;
    constexpr float rope = 0.012f;
    const float cap = 1.0f - body - rope;
    builder.TaperedBox(glm::vec2(0.94f), glm::vec2(0.92f), body, glm::mat4(1.0f), Pal::tarp);
    builder.TaperedBox(glm::vec2(0.92f), glm::vec2(capTop), cap, P::At(0.0f, body, 0.0f),
                       Pal::tarp);
    // Pleats down every side, so the tarp reads as cloth rather than a block.
    constexpr int pleats = 6;
    for (int side = 0; side < 4; ++side) {
        const glm::mat4 turn = P::RotateY(glm::half_pi<float>() * static_cast<float>(side));
        for (int i = 0; i < pleats; ++i) {
            const float x = -0.45f + 0.9f * (static_cast<float>(i) + 0.5f) / pleats;
            const std::vector<glm::vec2> fold = {
                {x - 0.05f, 0.455f}, {x + 0.05f, 0.455f}, {x, 0.488f}};
            builder.Slab(fold, 0.0f, body * 0.97f, turn, Pal::tarpDark);
        }
    }
    // A hazard band round the top: from above, where a closed hall is mostly seen, it says
    // "building site" rather than "box".
    constexpr int stripes = 14;
    constexpr float band = 0.05f;
    const float stripe = capTop / stripes;
    for (int side = 0; side < 4; ++side) {
        const glm::mat4 turn = P::RotateY(glm::half_pi<float>() * static_cast<float>(side));
        for (int i = 0; i < stripes; ++i) {
            const float x = -capTop * 0.5f + stripe * (static_cast<float>(i) + 0.5f);
            builder.Box(glm::vec3(stripe, 0.004f, band),
                        turn * P::At(x, body + cap + 0.002f, capTop * 0.5f - band * 0.5f),
                        i % 2 == 0 ? Pal::hazardYellow : Pal::hazardBlack);
        }
    }
    // Two ropes each way: across the top, down the shoulders of the cap and down the sides.
    const float slopeRun = (0.92f - capTop) * 0.5f;
    const float slopeAngle = std::atan2(cap, slopeRun);
    const float slopeLength = std::sqrt(slopeRun * slopeRun + cap * cap);
    for (const float offset : {-0.2f, 0.2f}) {
        for (const float along : {0.0f, glm::half_pi<float>()}) {
            const glm::mat4 turn = P::RotateY(along);
            builder.Box(glm::vec3(0.03f, rope, capTop),
                        turn * P::At(offset, body + cap + rope * 0.5f, 0.0f), Pal::rope);
            for (const float end : {-1.0f, 1.0f}) {
                const glm::mat4 shoulder =
                    turn *
                    P::At(offset, body + cap * 0.5f, end * (capTop * 0.5f + slopeRun * 0.5f)) *
                    P::RotateX(end * slopeAngle) * P::At(0.0f, rope * 0.5f, 0.0f);
                builder.Box(glm::vec3(0.03f, rope, slopeLength), shoulder, Pal::rope);
                builder.Box(glm::vec3(0.03f, body, rope),
                            turn * P::At(offset, body * 0.5f, end * (0.5f - rope * 0.5f)),
                            Pal::rope);
            }
        }
    }
    return builder.Build();
}

MeshData WorldMeshes::UnlockZone() {
    MeshBuilder builder;
    constexpr float border = 0.07f;
    constexpr float bottom = 0.005f;
    constexpr float top = 0.015f;
    const RoundedSquare path{0.5f - border * 0.5f, 0.16f};
    constexpr int dashes = 16;
    constexpr float filled = 0.62f;
    const float pitch = PerimeterOf(path) / dashes;
    // One dash is centred on each corner, which keeps the outline symmetric.
    for (int i = 0; i < dashes; ++i) {
        const float start = pitch * (static_cast<float>(i) - filled * 0.5f);
        const float length = pitch * filled;
        constexpr int pieces = 4;
        for (int k = 0; k < pieces; ++k) {
            const PathPoint a = PointAlong(path, start + length * static_cast<float>(k) / pieces);
            const PathPoint b =
                PointAlong(path, start + length * static_cast<float>(k + 1) / pieces);
            const float h = border * 0.5f;
            const auto at = [](glm::vec2 point, float y) { return glm::vec3(point.x, y, point.y); };
            const glm::vec2 aIn = a.position - a.normal * h;
            const glm::vec2 bIn = b.position - b.normal * h;
            const glm::vec2 aOut = a.position + a.normal * h;
            const glm::vec2 bOut = b.position + b.normal * h;
            // A dash lies on the floor in one piece: its underside and the joints between its
            // pieces never show, so only the top and the rims are built.
            builder.Polygon(Facing({at(aIn, top), at(bIn, top), at(bOut, top), at(aOut, top)},
                                   glm::vec3(0, 1, 0)),
                            Pal::marking);
            const glm::vec2 out = a.normal + b.normal;
            builder.Polygon(
                Facing({at(aOut, bottom), at(bOut, bottom), at(bOut, top), at(aOut, top)},
                       glm::vec3(out.x, 0, out.y)),
                Pal::marking);
            builder.Polygon(Facing({at(aIn, bottom), at(bIn, bottom), at(bIn, top), at(aIn, top)},
                                   -glm::vec3(out.x, 0, out.y)),
                            Pal::marking);
            const glm::vec2 along = b.position - a.position;
            if (k == 0) {
                builder.Polygon(
                    Facing({at(aIn, bottom), at(aOut, bottom), at(aOut, top), at(aIn, top)},
                           -glm::vec3(along.x, 0, along.y)),
                    Pal::marking);
            }
            if (k == pieces - 1) {
                builder.Polygon(
                    Facing({at(bIn, bottom), at(bOut, bottom), at(bOut, top), at(bIn, top)},
                           glm::vec3(along.x, 0, along.y)),
                    Pal::marking);
            }
        }
    }
    return builder.Build();
}

MeshData WorldMeshes::UpgradeSpot() {
    MeshBuilder builder;
    AddPad(builder, Pal::upgradePad);
    const float bottom = padTop;
    const float top = padTop + 0.015f;
    builder.Slab({{-0.2f, -0.02f}, {0.2f, -0.02f}, {0.0f, -0.27f}}, bottom, top, glm::mat4(1.0f),
                 Pal::marking);
    builder.Slab({{-0.08f, -0.02f}, {0.08f, -0.02f}, {0.08f, 0.24f}, {-0.08f, 0.24f}}, bottom, top,
                 glm::mat4(1.0f), Pal::marking);
    return builder.Build();
}

MeshData WorldMeshes::HireSpot() {
    MeshBuilder builder;
    AddPad(builder, Pal::hirePad);
    const float bottom = padTop;
    const float top = padTop + 0.015f;
    builder.Prism(14, 0.095f, top - bottom, P::At(0.0f, bottom, -0.15f), Pal::marking);
    builder.Slab(HalfDisc(0.2f, 0.22f, 10), bottom, top, glm::mat4(1.0f), Pal::marking);
    return builder.Build();
}
