/*
 * Keeps the renderer's GLSL as string constants and hands it out as named vertex and fragment
 * pairs. The precision guard opens each body. The vignette function goes into the mesh, shadow and
 * sparkle fragment shaders, which multiply their colour by it, while UI, lines and downsampling go
 * without. Each getter returns a reference to a static pair that stays valid until the program
 * ends, so callers may keep its pointers. Attribute locations are fixed in the text, so a pass's
 * vertex arrays must use the same numbers, and a varying must match by name and type in both
 * halves of a pair.
 */
#include "host/platform/gl/render_shaders.h"

#include <string>

namespace host {
namespace {

// Desktop GLSL ignores precision; ES fragment shaders need a default one.
#define LAPIDARY_PRECISION     \
    "#ifdef GL_ES\n"           \
    "precision highp float;\n" \
    "#endif\n"

// The darkening towards the screen's corners, from the fragment's place on the target, so it
// costs no pass of its own: x strength (0 for none), y where it starts (0 in the middle, 1 at the
// corners), zw one over the target's size in pixels.
#define LAPIDARY_VIGNETTE                                                  \
    "uniform vec4 uVignette;\n"                                            \
    "float Vignette() {\n"                                                 \
    "    vec2 uv = gl_FragCoord.xy * uVignette.zw;\n"                      \
    "    float edge = length((uv - 0.5) * 2.0) * 0.7071;\n"                \
    "    return 1.0 - uVignette.x * smoothstep(uVignette.y, 1.0, edge);\n" \
    "}\n"

// Lit per vertex: the meshes are low-poly with a normal per face, so a face's light is the
// same at every pixel, and a software rasteriser then shades each pixel with one copy. Built
// twice: for instances, and with LAPIDARY_FIGURES for figures (characters) of rigid parts,
// whose parts' places and tints come in uParts: uPartsPerFigure parts for each figure of the
// draw, each the top three rows of its place and its tint, and a vertex's colour alpha says which
// part it is of. A branch between the two in one program would have a software rasteriser run
// both for every vertex.
const char* kMeshVertex = LAPIDARY_PRECISION R"(
layout(location = 0) in vec3 aPosition;
layout(location = 1) in vec3 aNormal;
layout(location = 2) in vec4 aColor;
layout(location = 3) in vec4 aModel0;
layout(location = 4) in vec4 aModel1;
layout(location = 5) in vec4 aModel2;
layout(location = 6) in vec4 aModel3;
layout(location = 7) in vec4 aTint;
uniform mat4 uViewProjection;
uniform vec3 uToLight;
uniform vec3 uLightColor;
uniform vec3 uSkyColor;
uniform vec3 uGroundColor;
uniform vec3 uCameraPosition;
uniform vec3 uFogColor;
uniform vec3 uFog;  // start, end, amount
#ifdef LAPIDARY_FIGURES
uniform vec4 uParts[192];
uniform int uPartsPerFigure;
#endif
out vec3 vColor;
void main() {
#ifdef LAPIDARY_FIGURES
    int part = (gl_InstanceID * uPartsPerFigure + int(aColor.a + 0.5)) * 4;
    mat4 model =
        transpose(mat4(uParts[part], uParts[part + 1], uParts[part + 2], vec4(0, 0, 0, 1)));
    vec4 tint = uParts[part + 3];
#else
    mat4 model = mat4(aModel0, aModel1, aModel2, aModel3);
    vec4 tint = aTint;
#endif
    vec4 world = model * vec4(aPosition, 1.0);
    vec3 normal = mat3(model) * aNormal;
    float length2 = dot(normal, normal);
    vec3 n = length2 > 1e-12 ? normal * inversesqrt(length2) : vec3(0.0, 1.0, 0.0);
    // Wrapped diffuse keeps the unlit sides of low-poly shapes from going flat and dark.
    float diffuse = clamp(dot(n, uToLight) * 0.8 + 0.2, 0.0, 1.0);
    vec3 ambient = mix(uGroundColor, uSkyColor, n.y * 0.5 + 0.5);
    vec3 lit = aColor.rgb * tint.rgb * (ambient + uLightColor * diffuse);
    float fog = smoothstep(uFog.x, uFog.y, distance(world.xyz, uCameraPosition)) * uFog.z;
    vColor = mix(lit, uFogColor, fog);
    gl_Position = uViewProjection * world;
}
)";

// Light and fog arrive finished in vColor, so the mesh and figure programs share this body. With
// strength 0.12 and start 0.45 the vignette factor is 1.0 in the middle and 0.88 at a corner;
// strength 0 gives 1.0 everywhere. Alpha is written as 1 because these surfaces are opaque.
const char* kMeshFragment = LAPIDARY_PRECISION LAPIDARY_VIGNETTE R"(
in vec3 vColor;
layout(location = 0) out vec4 fragColor;
void main() {
    fragColor = vec4(vColor * Vignette(), 1.0);
}
)";

// Lays a quad flat in the x-z plane around the centre point. The corner is scaled by the radii for
// the position but passed on unscaled, so the fragment's round falloff becomes an ellipse: corner
// (1, 0) with radii (0.5, 0.3) lands 0.5 along x and still counts as distance 1.
const char* kShadowVertex = LAPIDARY_PRECISION R"(
layout(location = 0) in vec2 aCorner;
layout(location = 1) in vec4 aCenter;  // floor point, opacity
layout(location = 2) in vec2 aRadii;   // along x and z
uniform mat4 uViewProjection;
out vec2 vCorner;
out float vOpacity;
void main() {
    vCorner = aCorner;
    vOpacity = aCenter.w;
    vec3 world = aCenter.xyz + vec3(aCorner.x * aRadii.x, 0.0, aCorner.y * aRadii.y);
    gl_Position = uViewProjection * vec4(world, 1.0);
}
)";

// Blended over meshes already darkened: darkening what it adds too keeps the vignette over it.
const char* kShadowFragment = LAPIDARY_PRECISION LAPIDARY_VIGNETTE R"(
in vec2 vCorner;
in float vOpacity;
uniform vec3 uShadowColor;
layout(location = 0) out vec4 fragColor;
void main() {
    float r = length(vCorner);
    float a = vOpacity * exp(-2.6 * r * r) * (1.0 - smoothstep(0.75, 1.0, r));
    fragColor = vec4(uShadowColor * a * Vignette(), a);
}
)";

// Everything that moves here is derived from age over lifetime, so no per-frame state is needed;
// the 0.001 floor keeps a zero lifetime from dividing by zero. Growth eases out: 0.3 of full size
// at birth, 0.825 at half life, 1 at the end. The fade is 0 at both ends, so a sparkle neither
// pops in nor out. The quad is turned but vCorner is not, which makes the drawn shape turn with
// it.
const char* kSparkleVertex = LAPIDARY_PRECISION R"(
layout(location = 0) in vec2 aCorner;
layout(location = 1) in vec3 aPosition;
layout(location = 2) in vec4 aColor;
layout(location = 3) in vec3 aLife;  // age, lifetime, kind
uniform mat4 uViewProjection;
uniform vec3 uCameraRight;
uniform vec3 uCameraUp;
uniform float uSize;
out vec2 vCorner;
out vec4 vColor;
out float vKind;
void main() {
    float t = clamp(aLife.x / max(aLife.y, 0.001), 0.0, 1.0);
    float grow = mix(0.3, 1.0, 1.0 - (1.0 - t) * (1.0 - t));
    float fade = smoothstep(0.0, 0.12, t) * pow(1.0 - t, 1.3);
    float angle = t * 1.4 + aLife.z * 0.8;
    vec2 corner = mat2(cos(angle), sin(angle), -sin(angle), cos(angle)) * aCorner;
    float halfSize = 0.5 * uSize * grow;
    vec3 world = aPosition + (uCameraRight * corner.x + uCameraUp * corner.y) * halfSize;
    vCorner = aCorner;
    vColor = vec4(aColor.rgb, aColor.a * fade);
    vKind = aLife.z;
    gl_Position = uViewProjection * vec4(world, 1.0);
}
)";

// Kind is rounded and wrapped to four shapes, so 4 draws like 0: star, diamond, soft disc, then
// eight rays, since abs(cos) of four times the angle peaks eight times a turn. Each shape reaches
// zero by the quad's edge, so no square outline shows. The core adds a white heart, and the sum
// may reach 1.5 before the colour's alpha scales it. Output alpha is 0 because the result is only
// added to the picture.
const char* kSparkleFragment = LAPIDARY_PRECISION LAPIDARY_VIGNETTE R"(
in vec2 vCorner;
in vec4 vColor;
in float vKind;
layout(location = 0) out vec4 fragColor;
void main() {
    vec2 a = abs(vCorner);
    float r = length(vCorner);
    float kind = mod(floor(vKind + 0.5), 4.0);
    float core = exp(-r * r * 14.0);
    float shape;
    if (kind < 0.5) {
        // four-pointed star: an astroid with a bright heart
        shape = 1.0 - smoothstep(0.35, 1.0, sqrt(a.x) + sqrt(a.y));
    } else if (kind < 1.5) {
        float v = a.x * 1.45 + a.y;
        shape = 1.0 - smoothstep(0.5, 0.85, v);
        shape *= 0.55 + 0.45 * (1.0 - smoothstep(0.0, 0.6, v));
    } else if (kind < 2.5) {
        shape = exp(-r * r * 5.0) * (1.0 - smoothstep(0.8, 1.0, r));
    } else {
        float rays = pow(abs(cos(atan(vCorner.y, vCorner.x) * 4.0)), 16.0);
        shape = rays * (1.0 - smoothstep(0.1, 1.0, r));
    }
    float intensity = clamp(shape + core, 0.0, 1.5) * vColor.a;
    vec3 rgb = mix(vColor.rgb, vec3(1.0), core * 0.7);
    fragColor = vec4(rgb * intensity * Vignette(), 0.0);
}
)";

// Turns top-left pixel coordinates into clip space, flipping y: in a viewport 800 wide, x 0
// becomes -1 and 800 becomes 1, while y 0 becomes 1. Depth is the same for all quads, so what lies
// on top is decided by draw order.
const char* kUiVertex = LAPIDARY_PRECISION R"(
layout(location = 0) in vec2 aPosition;  // drawable pixels, origin top-left
layout(location = 1) in vec2 aUv;        // atlas texels
layout(location = 2) in vec4 aColor;
layout(location = 3) in vec2 aLocal;     // pixels from the quad's centre
layout(location = 4) in vec4 aShape;     // half size, corner radius, ring thickness
layout(location = 5) in vec4 aMode;      // kind, fill, fill amount or rim width, sdf scale
uniform vec2 uViewport;
out vec2 vUv;
out vec4 vColor;
out vec2 vLocal;
out vec4 vShape;
out vec4 vMode;
void main() {
    vUv = aUv;
    vColor = aColor;
    vLocal = aLocal;
    vShape = aShape;
    vMode = aMode;
    gl_Position = vec4(aPosition.x / uViewport.x * 2.0 - 1.0,
                       1.0 - aPosition.y / uViewport.y * 2.0, 0.0, 1.0);
}
)";

// Kind picks the source: 0 plain colour, 1 icon, 2 glyph, 3 glyph outline. Fill mode 1 fills from
// the left: half width 50 and amount 0.25 put the edge at -25, a quarter of the way across. Mode 2
// sweeps clockwise, as a ring if a thickness is given: half size 20 and thickness 4 cover radii 16
// to 20. vMode.z is the amount for shapes but the rim width for outlines. Distances are in pixels,
// so adding 0.5 and clamping gives a one-pixel soft edge. Colours leave premultiplied.
const char* kUiFragment = LAPIDARY_PRECISION R"(
in vec2 vUv;
in vec4 vColor;
in vec2 vLocal;
in vec4 vShape;
in vec4 vMode;
uniform sampler2D uIcons;
uniform sampler2D uFont;
uniform vec2 uIconAtlasSize;
uniform vec2 uFontAtlasSize;
uniform vec4 uOutlineColor;
layout(location = 0) out vec4 fragColor;

float RoundBox(vec2 p, vec2 halfSize, float radius) {
    vec2 q = abs(p) - halfSize + vec2(radius);
    return length(max(q, 0.0)) + min(max(q.x, q.y), 0.0) - radius;
}

vec4 Text(float kind) {
    float sdf = texture(uFont, vUv / uFontAtlasSize).r;
    float d = (sdf - 0.50196) * vMode.w;  // pixels, positive inside the glyph
    if (kind > 2.5) {
        float rim = clamp(d + vMode.z + 0.5, 0.0, 1.0) * uOutlineColor.a * vColor.a;
        return vec4(uOutlineColor.rgb * rim, rim);
    }
    float fill = clamp(d + 0.5, 0.0, 1.0) * vColor.a;
    return vec4(vColor.rgb * fill, fill);
}

// Built three ways, each quad drawn by the least that covers it: UI_TEXT for glyphs only,
// UI_SHAPES for untextured shapes only, and neither for anything (icons).
void main() {
    float kind = vMode.x;
#ifndef UI_SHAPES
    if (kind > 1.5) {
        fragColor = Text(kind);
        return;
    }
#endif
#ifdef UI_TEXT
    fragColor = vec4(0.0);
#else
    vec2 halfSize = vShape.xy;
    float shortest = min(halfSize.x, halfSize.y);
    float fillMode = vMode.y;
    float amount = vMode.z;
    float coverage;
    if (fillMode > 1.5 && vShape.w > 0.0) {
        float thickness = min(vShape.w, shortest);
        coverage = clamp(0.5 - (abs(length(vLocal) - (shortest - thickness * 0.5)) -
                                thickness * 0.5), 0.0, 1.0);
    } else {
        float radius = clamp(vShape.z, 0.0, shortest);
        coverage = clamp(0.5 - RoundBox(vLocal, halfSize, radius), 0.0, 1.0);
    }
    if (fillMode > 0.5 && fillMode < 1.5) {
        float edge = halfSize.x * (2.0 * amount - 1.0);
        coverage *= clamp(edge - vLocal.x + 0.5, 0.0, 1.0);
    } else if (fillMode > 1.5 && amount < 1.0) {
        // Clockwise from twelve o'clock; screen y grows downwards.
        float angle = atan(vLocal.x, -vLocal.y);
        if (angle < 0.0) {
            angle += 6.2831853;
        }
        float arc = (amount * 6.2831853 - angle) * max(length(vLocal), 1.0);
        coverage *= amount > 0.0 ? clamp(arc + 0.5, 0.0, 1.0) : 0.0;
    }
    vec4 color = vec4(vColor.rgb * vColor.a, vColor.a) * coverage;
#ifndef UI_SHAPES
    if (kind > 0.5) {
        color *= texture(uIcons, vUv / uIconAtlasSize);  // the atlas is premultiplied
    }
#endif
    fragColor = color;
#endif
}
)";

// Positions are already in world space; there is no model matrix.
const char* kLineVertex = LAPIDARY_PRECISION R"(
layout(location = 0) in vec3 aPosition;
uniform mat4 uViewProjection;
void main() {
    gl_Position = uViewProjection * vec4(aPosition, 1.0);
}
)";

const char* kLineFragment = LAPIDARY_PRECISION R"(
uniform vec4 uColor;
layout(location = 0) out vec4 fragColor;
void main() {
    fragColor = vec4(uColor.rgb * uColor.a, uColor.a);
}
)";

// One triangle over the whole target, from the vertex index alone (no buffer).
const char* kFullScreenVertex = LAPIDARY_PRECISION R"(
out vec2 vUv;
void main() {
    vec2 corner = vec2(float((gl_VertexID << 1) & 2), float(gl_VertexID & 2));
    vUv = corner;
    gl_Position = vec4(corner * 2.0 - 1.0, 0.0, 1.0);
}
)";

// Takes a single sample per target pixel, so any averaging comes from the filter set on the source
// texture. The triangle's corners carry vUv values up to 2, but the part inside the target spans
// exactly 0 to 1.
const char* kDownsampleFragment = LAPIDARY_PRECISION R"(
in vec2 vUv;
uniform sampler2D uPicture;
layout(location = 0) out vec4 fragColor;
void main() {
    fragColor = texture(uPicture, vUv);
}
)";

#undef LAPIDARY_VIGNETTE
#undef LAPIDARY_PRECISION

}  // namespace

const ShaderSource& MeshShaderSource() {
    static const ShaderSource source{"mesh", kMeshVertex, kMeshFragment};
    return source;
}

// The define has to come before the body for its #ifdef blocks to see it, and the version line
// before both. The joined string is static because ShaderSource holds bare pointers. uParts holds
// 192 vectors at four a part, so one draw fits 48 parts: with 6 parts a figure, part 3 of instance
// 2 starts at (2 * 6 + 3) * 4 = 60.
const ShaderSource& FigureShaderSource() {
    static const std::string vertex = std::string("#define LAPIDARY_FIGURES 1\n") + kMeshVertex;
    static const ShaderSource source{"figure", vertex.c_str(), kMeshFragment};
    return source;
}

const ShaderSource& ShadowShaderSource() {
    static const ShaderSource source{"shadow", kShadowVertex, kShadowFragment};
    return source;
}

const ShaderSource& SparkleShaderSource() {
    static const ShaderSource source{"sparkle", kSparkleVertex, kSparkleFragment};
    return source;
}

// As returned, neither UI_TEXT nor UI_SHAPES is defined, which is the build that handles every
// kind of quad.
const ShaderSource& UiShaderSource() {
    static const ShaderSource source{"ui", kUiVertex, kUiFragment};
    return source;
}

const ShaderSource& LineShaderSource() {
    static const ShaderSource source{"debug lines", kLineVertex, kLineFragment};
    return source;
}

// The vertex half reads no attributes, so a draw needs just three vertices.
const ShaderSource& DownsampleShaderSource() {
    static const ShaderSource source{"downsample", kFullScreenVertex, kDownsampleFragment};
    return source;
}

// The list is kept by hand, so a new getter must be added here too. The entries are copies, but
// their pointers lead to static text and outlive the vector.
std::vector<ShaderSource> AllShaderSources() {
    return {MeshShaderSource(),      FigureShaderSource(), ShadowShaderSource(),
            SparkleShaderSource(),   UiShaderSource(),     LineShaderSource(),
            DownsampleShaderSource()};
}

}  // namespace host
