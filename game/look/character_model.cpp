/*
 * Builds people out of simple solids and works out how their body parts move. The meshes are made
 * once per look, each around its own pivot, and shared from then on. A pose depends only on speed,
 * time and the carrying flag, with no state kept between calls. Head, hair, hat and arms ride on
 * the torso's movement, while the legs take only its bounce. Building and posing use the same
 * pivots, which must change together.
 */
#include "game/look/character_model.h"

#include <algorithm>
#include <array>
#include <cmath>

#include <glm/gtc/constants.hpp>

#include "host/render/meshes/mesh_builder.h"
#include "host/render/meshes/mesh_palette.h"
#include "host/render/meshes/mesh_placement.h"

using host::MeshBuilder;
using host::MeshData;
using host::MeshPlacement;

namespace {

using P = MeshPlacement;
namespace Pal = host::palette;

// The skeleton every look shares.
constexpr glm::vec3 hip(0.0f, 0.86f, 0.0f);
// Shoes 0.19 wide at x = 0.11 and -0.11 leave 0.03 between them, so the legs can pass each other
// in a stride.
constexpr float legSpread = 0.11f;
constexpr glm::vec3 shoulder(0.29f, 1.38f, 0.0f);
constexpr glm::vec3 neck(0.0f, 1.46f, 0.0f);
constexpr glm::vec3 stackPoint(0.0f, 1.16f, 0.5f);

enum class HairStyle { UnderHat, Short, Long, Bun, Ponytail };
enum class HatStyle { None, Cap, SunHat, Visor };

// LookOf fills this by position, so a field added or moved here must be changed in its lists too.
// The hat colours are read only with a hat and apronColor only with an apron; looks without them
// leave {}.
struct Look {
    glm::vec4 shirt;
    glm::vec4 trousers;
    glm::vec4 skin;
    glm::vec4 hair;
    glm::vec4 shoes;
    HairStyle hairStyle;
    HatStyle hatStyle;
    glm::vec4 hat;
    glm::vec4 hatBand;
    bool apron;
    glm::vec4 apronColor;
    // The workshop's gold badge on the chest marks the people who work here.
    bool badge;
};

Look LookOf(CharacterLook look) {
    switch (look) {
        case CharacterLook::Customer1:
            return {Pal::Rgb(0xF28DB2),
                    Pal::Rgb(0x4A6FA5),
                    Pal::skinTan,
                    Pal::Rgb(0xE8C15A),
                    Pal::Rgb(0x8A5430),
                    HairStyle::Long,
                    HatStyle::None,
                    {},
                    {},
                    false,
                    {},
                    false};
        case CharacterLook::Customer2:
            return {Pal::Rgb(0xF2B035),
                    Pal::Rgb(0x6B4A33),
                    Pal::skinDeep,
                    Pal::Rgb(0x2B2330),
                    Pal::black,
                    HairStyle::UnderHat,
                    HatStyle::SunHat,
                    Pal::Rgb(0xE9D8A6),
                    Pal::Rgb(0xD2693F),
                    false,
                    {},
                    false};
        case CharacterLook::Customer3:
            return {Pal::Rgb(0x9B6FD1),
                    Pal::Rgb(0x5E6670),
                    Pal::skinLight,
                    Pal::Rgb(0x3A2A22),
                    Pal::Rgb(0xD2693F),
                    HairStyle::Bun,
                    HatStyle::None,
                    {},
                    {},
                    false,
                    {},
                    false};
        case CharacterLook::Assistant:
            // A white visor over short hair, so that a tint gives each crew its own colour and
            // nobody takes a worker for the player, whose cap is the only one in the workshop.
            return {Pal::Rgb(0x7CC6A4), Pal::Rgb(0x3B4A5A),
                    Pal::skinTan,       Pal::Rgb(0x8A4A2A),
                    Pal::rubber,        HairStyle::Short,
                    HatStyle::Visor,    Pal::Rgb(0xF7F5F0),
                    Pal::Rgb(0xD8D4CC), true,
                    Pal::Rgb(0xC96F45), true};
        case CharacterLook::Player:
        default:
            return {Pal::Rgb(0x3D8FE0),
                    Pal::Rgb(0x2E3A5C),
                    Pal::skinLight,
                    Pal::Rgb(0x6B3E26),
                    Pal::Rgb(0xF4F1EA),
                    HairStyle::UnderHat,
                    HatStyle::Cap,
                    Pal::Rgb(0xF0533A),
                    Pal::wallTrim,
                    false,
                    {},
                    true};
    }
}

// Hangs from the hip at y = 0, so a turn about the origin swings it from there. The shoe's centre
// is half its height above -hip.y, which puts the sole on the model's y = 0. Only the shoe follows
// a new hip height; the trouser length must be changed by hand.
MeshData Leg(const Look& look) {
    MeshBuilder builder;
    builder.Box(glm::vec3(0.17f, 0.76f, 0.2f), P::At(0.0f, -0.38f, 0.0f), look.trousers);
    builder.BevelBox(glm::vec3(0.19f, 0.11f, 0.28f), 0.03f, P::At(0.0f, -hip.y + 0.055f, 0.035f),
                     look.shoes);
    return builder.Build();
}

MeshData Torso(const Look& look) {
    MeshBuilder builder;
    builder.Box(glm::vec3(0.42f, 0.18f, 0.26f), P::At(0.0f, 0.03f, 0.0f), look.trousers);
    // This belt covers the seam at y = 0.12, where the trousers end (0.03 + 0.09) and the shirt
    // begins (0.37 - 0.25).
    builder.Box(glm::vec3(0.43f, 0.04f, 0.27f), P::At(0.0f, 0.12f, 0.0f),
                Pal::Shade(look.trousers, 0.6f));
    builder.BevelBox(glm::vec3(0.46f, 0.5f, 0.28f), 0.05f, P::At(0.0f, 0.37f, 0.0f), look.shirt);
    builder.Prism(8, 0.06f, 0.07f, P::At(0.0f, 0.57f, 0.0f), look.skin);
    if (look.badge) {
        builder.Box(glm::vec3(0.07f, 0.07f, 0.012f), P::At(-0.11f, 0.46f, 0.142f), Pal::gold);
    }
    if (look.apron) {
        builder.Box(glm::vec3(0.38f, 0.56f, 0.02f), P::At(0.0f, 0.24f, 0.15f), look.apronColor);
        builder.Box(glm::vec3(0.16f, 0.09f, 0.012f), P::At(0.0f, 0.12f, 0.164f),
                    Pal::Shade(look.apronColor, 1.15f));
        for (const float side : {-1.0f, 1.0f}) {
            builder.Box(glm::vec3(0.03f, 0.12f, 0.02f), P::At(side * 0.1f, 0.57f, 0.13f),
                        look.apronColor);
        }
    }
    return builder.Build();
}

MeshData Arm(const Look& look) {
    MeshBuilder builder;
    builder.BevelBox(glm::vec3(0.13f, 0.28f, 0.15f), 0.03f, P::At(0.0f, -0.12f, 0.0f), look.shirt);
    builder.Box(glm::vec3(0.11f, 0.24f, 0.12f), P::At(0.0f, -0.36f, 0.0f), look.skin);
    builder.BevelBox(glm::vec3(0.12f, 0.11f, 0.13f), 0.03f, P::At(0.0f, -0.54f, 0.0f),
                     Pal::Shade(look.skin, 0.96f));
    return builder.Build();
}

MeshData Head(const Look& look) {
    MeshBuilder builder;
    builder.BevelBox(glm::vec3(0.32f, 0.32f, 0.3f), 0.06f, P::At(0.0f, 0.18f, 0.0f), look.skin);
    // The head's front is at z = 0.15 and the eyes span 0.14 to 0.16: face details are half sunk,
    // as faces flush with the skin would flicker against it.
    for (const float side : {-1.0f, 1.0f}) {
        builder.Box(glm::vec3(0.045f, 0.065f, 0.02f), P::At(side * 0.07f, 0.19f, 0.15f), Pal::eye);
        builder.Box(glm::vec3(0.05f, 0.025f, 0.01f), P::At(side * 0.1f, 0.125f, 0.152f),
                    Pal::blush);
        builder.Box(glm::vec3(0.03f, 0.07f, 0.05f), P::At(side * 0.165f, 0.17f, 0.0f),
                    Pal::Shade(look.skin, 0.95f));
    }
    builder.BevelBox(glm::vec3(0.04f, 0.05f, 0.03f), 0.008f, P::At(0.0f, 0.14f, 0.16f),
                     Pal::Shade(look.skin, 0.93f));
    builder.Box(glm::vec3(0.06f, 0.014f, 0.01f), P::At(0.0f, 0.085f, 0.152f),
                Pal::Shade(Pal::eye, 1.4f));
    return builder.Build();
}

MeshData Hair(const Look& look) {
    MeshBuilder builder;
    builder.Box(glm::vec3(0.34f, 0.22f, 0.07f), P::At(0.0f, 0.23f, -0.13f), look.hair);
    for (const float side : {-1.0f, 1.0f}) {
        builder.Box(glm::vec3(0.03f, 0.1f, 0.06f), P::At(side * 0.17f, 0.25f, 0.05f), look.hair);
    }
    // A hat takes the place of the crown. The one built below is 0.34 by 0.32, and its corners
    // would stick out of a cap of radius 0.185.
    if (look.hairStyle == HairStyle::UnderHat) {
        return builder.Build();
    }
    builder.BevelBox(glm::vec3(0.34f, 0.1f, 0.32f), 0.03f, P::At(0.0f, 0.335f, -0.005f), look.hair);
    builder.Box(glm::vec3(0.3f, 0.06f, 0.05f), P::At(0.0f, 0.3f, 0.135f), look.hair);
    switch (look.hairStyle) {
        case HairStyle::Long:
            builder.Box(glm::vec3(0.36f, 0.42f, 0.08f), P::At(0.0f, 0.15f, -0.135f), look.hair);
            for (const float side : {-1.0f, 1.0f}) {
                builder.Box(glm::vec3(0.05f, 0.3f, 0.1f), P::At(side * 0.175f, 0.17f, 0.03f),
                            look.hair);
            }
            break;
        case HairStyle::Bun:
            builder.IcoSphere(1, 0.085f, P::At(0.0f, 0.37f, -0.12f), look.hair);
            break;
        case HairStyle::Ponytail:
            builder.Prism(8, 0.035f, 0.04f, P::At(0.0f, 0.3f, -0.18f) * P::RotateX(1.2f),
                          Pal::Rgb(0xF0533A));
            builder.BevelBox(glm::vec3(0.1f, 0.26f, 0.08f), 0.03f,
                             P::At(0.0f, 0.2f, -0.21f) * P::RotateX(-0.3f), look.hair);
            break;
        default:
            break;
    }
    return builder.Build();
}

MeshData Hat(const Look& look) {
    MeshBuilder builder;
    if (look.hatStyle == HatStyle::Cap) {
        builder.Frustum(10, 0.185f, 0.15f, 0.1f, P::At(0.0f, 0.3f, 0.0f), look.hat);
        builder.IcoSphere(0, 0.022f, P::At(0.0f, 0.405f, 0.0f), look.hatBand);
        std::vector<glm::vec2> brim;
        constexpr int steps = 8;
        // Nine points on a half ellipse: x runs from 0.16 to -0.16, and z from 0.1 out to 0.27 at
        // i = 4. That is 0.12 past the face, while the straight back edge stays inside the head.
        for (int i = 0; i <= steps; ++i) {
            const float angle = glm::pi<float>() * static_cast<float>(i) / steps;
            brim.emplace_back(0.16f * std::cos(angle), 0.1f + 0.17f * std::sin(angle));
        }
        builder.Slab(brim, 0.3f, 0.322f, glm::mat4(1.0f), look.hat);
        builder.Box(glm::vec3(0.12f, 0.06f, 0.01f), P::At(0.0f, 0.35f, 0.172f) * P::RotateX(-0.2f),
                    look.hatBand);
    } else if (look.hatStyle == HatStyle::Visor) {
        // A band round the head and a peak, the hair showing above it.
        builder.Tube(12, 0.19f, 0.185f, 0.05f, 0.02f, P::At(0.0f, 0.26f, 0.0f), look.hat);
        std::vector<glm::vec2> peak;
        constexpr int steps = 8;
        for (int i = 0; i <= steps; ++i) {
            const float angle = glm::pi<float>() * static_cast<float>(i) / steps;
            peak.emplace_back(0.15f * std::cos(angle), 0.1f + 0.16f * std::sin(angle));
        }
        builder.Slab(peak, 0.265f, 0.285f, glm::mat4(1.0f), look.hat);
    } else if (look.hatStyle == HatStyle::SunHat) {
        builder.Prism(14, 0.3f, 0.02f, P::At(0.0f, 0.31f, 0.0f), look.hat);
        builder.Frustum(14, 0.18f, 0.16f, 0.13f, P::At(0.0f, 0.31f, 0.0f), look.hat);
        // The band's radius is 0.004 more than the crown's, or it would vanish inside it.
        builder.Prism(14, 0.184f, 0.035f, P::At(0.0f, 0.325f, 0.0f), look.hatBand);
    }
    return builder.Build();
}

// One arm and one leg mesh serve both sides, being symmetric in x; only the pivots are mirrored. A
// look without a hat gets no Hat part, so the list holds 7 or 8 entries.
std::vector<CharacterPart> BuildParts(CharacterLook which) {
    const Look look = LookOf(which);
    std::vector<CharacterPart> parts;
    parts.push_back({BodyPart::Torso, Torso(look), hip});
    parts.push_back({BodyPart::Head, Head(look), neck});
    const MeshData arm = Arm(look);
    parts.push_back({BodyPart::ArmLeft, arm, shoulder});
    parts.push_back({BodyPart::ArmRight, arm, glm::vec3(-shoulder.x, shoulder.y, shoulder.z)});
    const MeshData leg = Leg(look);
    parts.push_back({BodyPart::LegLeft, leg, glm::vec3(legSpread, hip.y, 0.0f)});
    parts.push_back({BodyPart::LegRight, leg, glm::vec3(-legSpread, hip.y, 0.0f)});
    parts.push_back({BodyPart::Hair, Hair(look), neck});
    if (look.hatStyle != HatStyle::None) {
        parts.push_back({BodyPart::Hat, Hat(look), neck});
    }
    return parts;
}

// Anything not finite becomes `low`, even +infinity. The test comes first because clamp would let
// NaN through.
float Sanitised(float value, float low, float high) {
    return std::isfinite(value) ? std::clamp(value, low, high) : low;
}

// What one moment of the cycle looks like; every part reads the same numbers.
struct Motion {
    float run;     // 0 standing .. 1 full run
    float stride;  // -1..1, left leg forward when positive
    float bounce;  // 0..1, highest when the legs are spread
    float breath;  // 0..1, once every two stride cycles
    bool carrying;
};

// At speed 1 and time 1 the rate is 1.7, so the angle is a full turn and 252 degrees: stride is
// about -0.95, bounce 0.90 and breath 0.21.
Motion MotionOf(const PoseInput& pose) {
    const float speed = Sanitised(pose.speed, 0.0f, 1.0f);
    const float time = std::isfinite(pose.time) ? pose.time : 0.0f;
    // Wraps at two cycles, not one, because breath runs at half the angle: after one cycle it is
    // at its peak of 1 and would drop to 0 at once. The product is taken in double so that the
    // phase stays smooth at large times.
    const double cycles =
        std::fmod(static_cast<double>(time) * CharacterModel::StrideRate(speed), 2.0);
    const float angle = glm::two_pi<float>() * static_cast<float>(cycles);
    Motion motion;
    // Past a crawl the legs swing fully; below it they settle, so standing is still.
    const float t = std::clamp((speed - 0.02f) / (0.45f - 0.02f), 0.0f, 1.0f);
    // Smoothstep, so the swing sets in without a jolt: speeds up to 0.02 give 0, 0.235 gives 0.5,
    // and 0.45 or more gives 1.
    motion.run = t * t * (3.0f - 2.0f * t);
    motion.stride = std::sin(angle);
    motion.bounce = 0.5f - 0.5f * std::cos(2.0f * angle);
    motion.breath = 0.5f - 0.5f * std::cos(0.5f * angle);
    motion.carrying = pose.carrying;
    return motion;
}

// Torso and legs both add this, at most 0.045, so that they rise together; without it in one of
// them the hips would come apart.
float BodyLift(const Motion& motion) {
    return 0.045f * motion.run * motion.bounce;
}

glm::mat4 TorsoLocal(const Motion& motion) {
    // Breathing fades out as running sets in. The legs do not take it, so the feet of someone
    // standing stay on the ground; the torso reaches 0.06 below the hip, which hides the 0.012 of
    // movement.
    const float breathing = 0.012f * (1.0f - motion.run) * motion.breath;
    const float lean = motion.run * (motion.carrying ? 0.06f : 0.14f);
    const float twist = 0.08f * motion.run * motion.stride;
    // The twist comes first, then the lean. With the left leg forward the twist takes the left
    // shoulder back, as the arm swing does.
    return P::At(0.0f, BodyLift(motion) + breathing, 0.0f) * P::RotateX(lean) * P::RotateY(twist);
}

// A part above the hips, turned about its own pivot by `own`, then carried by the torso.
glm::mat4 OnTorso(const Motion& motion, const glm::vec3& pivot, const glm::mat4& own) {
    // The torso turns about the hip, but the result must be relative to the part's own pivot.
    // Placing the part there cancels At(-pivot) and leaves torso x At(pivot) x own, so `pivot`
    // must be the one BuildParts stored, or the part drifts off the body.
    const glm::mat4 torso = P::At(hip) * TorsoLocal(motion) * P::At(-hip);
    return P::At(-pivot) * torso * P::At(pivot) * own;
}

glm::mat4 ArmOwn(const Motion& motion, float side) {
    if (motion.carrying) {
        // Forward and up, turned in so that the hands hold the sides of the stack.
        const float pitch = -(1.22f + 0.04f * motion.run * (2.0f * motion.bounce - 1.0f));
        // Pitch first, then the turn inwards. For someone standing, the left hand, 0.54 down the
        // arm, comes to about (0.20, 1.19, 0.50), beside stackPoint at (0, 1.16, 0.5); change the
        // angles and that point together.
        return P::RotateY(-side * 0.18f) * P::RotateX(pitch);
    }
    const float swing = 0.55f * motion.run * motion.stride;
    const float rest = 0.06f + 0.02f * (1.0f - motion.run) * motion.breath;
    // A positive turn about x moves a hanging arm back, so at stride 1 the left arm goes back
    // while the left leg goes forward. The turn about z holds the arms 0.06 to 0.08 radians out
    // from the body.
    return P::RotateZ(side * rest) * P::RotateX(side * swing);
}

glm::vec3 ArmPivot(float side) {
    return glm::vec3(side * shoulder.x, shoulder.y, shoulder.z);
}

}  // namespace

// The looks are built on the first call and live until the program ends, so callers may keep the
// reference.
const std::vector<CharacterPart>& CharacterModel::Parts(CharacterLook look) {
    // The enum's value is the index, so these must stand in the enum's order, and a new look needs
    // a larger array. A value out of range gets the player.
    static const std::array<std::vector<CharacterPart>, 5> all = {
        BuildParts(CharacterLook::Player), BuildParts(CharacterLook::Customer1),
        BuildParts(CharacterLook::Customer2), BuildParts(CharacterLook::Customer3),
        BuildParts(CharacterLook::Assistant)};
    const auto index = static_cast<std::size_t>(look);
    return index < all.size() ? all[index] : all[0];
}

glm::mat4 CharacterModel::PartTransform(BodyPart part, const PoseInput& pose) {
    const Motion motion = MotionOf(pose);
    switch (part) {
        case BodyPart::Torso:
            return TorsoLocal(motion);
        case BodyPart::Head:
        case BodyPart::Hair:
        case BodyPart::Hat: {
            // Hair and hat share the head's pivot and nod, so they cannot slide on it. The nod
            // stays within 0.03 radians either way and comes twice per stride cycle.
            const float nod = 0.03f * motion.run * (2.0f * motion.bounce - 1.0f);
            return OnTorso(motion, neck, P::RotateX(nod));
        }
        case BodyPart::ArmLeft:
            return OnTorso(motion, ArmPivot(1.0f), ArmOwn(motion, 1.0f));
        case BodyPart::ArmRight:
            return OnTorso(motion, ArmPivot(-1.0f), ArmOwn(motion, -1.0f));
        case BodyPart::LegLeft:
        case BodyPart::LegRight: {
            const float side = part == BodyPart::LegLeft ? 1.0f : -1.0f;
            // Negative about x swings the foot forward (+z).
            const float swing = -side * 0.65f * motion.run * motion.stride;
            // The legs take no lean or twist, so they swing straight, up to 0.65 radians, under a
            // leaning body.
            return P::At(0.0f, BodyLift(motion), 0.0f) * P::RotateX(swing);
        }
    }
    return glm::mat4(1.0f);
}

// A fixed point in model space: the pose's bounce, lean and breathing are not in it.
glm::vec3 CharacterModel::StackPointOffset() {
    return stackPoint;
}

// Stride cycles per second, each of two steps: 0.8 standing, 1.25 at half speed, 1.7 at full. It
// clamps the speed itself, as it can be called without MotionOf.
float CharacterModel::StrideRate(float speed) {
    return 0.8f + 0.9f * Sanitised(speed, 0.0f, 1.0f);
}
