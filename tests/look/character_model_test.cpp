/*
 * Checks character geometry and animation by measuring where points end up, not by comparing
 * stored poses. Tests of geometry read the vertices and pivots that CharacterModel::Parts returns
 * for a look. Tests of motion send a point through Posed, which combines a pivot with
 * PartTransform, and sample the result over a range of times. Posed takes its pivots from the
 * Player look alone, so its results hold for the other looks only while the first test's check of
 * equal pivots passes.
 */
#include "game/look/character_model.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <set>
#include <stdexcept>
#include <string>
#include <vector>

#include <gtest/gtest.h>
#include <glm/gtc/matrix_transform.hpp>

#include "host/render/meshes/mesh_checks.h"

namespace {

using host::MeshData;

using host::mesh_checks::ExpectWellFormed;

// Drives the per-look loops, and its size is also the number of distinct palettes expected below.
// A new look goes untested by those loops until it is added here.
const std::vector<CharacterLook> looks = {CharacterLook::Player, CharacterLook::Customer1,
                                          CharacterLook::Customer2, CharacterLook::Customer3,
                                          CharacterLook::Assistant};

// Linear search in which the first match wins. The result refers to an element of what Parts
// returns, so it is valid only as long as that storage lives. A missing part throws, which fails
// the calling test instead of handing back a dummy.
const CharacterPart& PartOf(CharacterLook look, BodyPart part) {
    for (const auto& candidate : CharacterModel::Parts(look)) {
        if (candidate.part == part) {
            return candidate;
        }
    }
    throw std::runtime_error("part missing");
}

// A point of a part (given relative to its pivot) in the character's frame, in a pose.
glm::vec3 Posed(BodyPart part, const glm::vec3& local, const PoseInput& pose) {
    const glm::vec3 pivot = PartOf(CharacterLook::Player, part).pivot;
    // Read right to left: the pose acts on the point while the pivot is still the origin, and only
    // then is the point moved to the pivot. Swapping the two would swing limbs about the
    // character's origin.
    return glm::vec3(glm::translate(glm::mat4(1.0f), pivot) *
                     CharacterModel::PartTransform(part, pose) * glm::vec4(local, 1.0f));
}

// The sole of the foot and the palm of the hand, relative to their pivots.
const glm::vec3 foot(0.0f, -0.84f, 0.0f);
const glm::vec3 hand(0.0f, -0.54f, 0.0f);

TEST(CharacterModelTest, EveryLookHasAWholeBodyOfWellFormedParts) {
    for (const auto look : looks) {
        SCOPED_TRACE(static_cast<int>(look));
        // A multiset keeps duplicates, so a body part listed twice shows up as a count of 2; a
        // plain set would hide it.
        std::multiset<BodyPart> seen;
        for (const auto& part : CharacterModel::Parts(look)) {
            seen.insert(part.part);
            ExpectWellFormed(part.mesh, "part " + std::to_string(static_cast<int>(part.part)));
            // Pivots are the shared skeleton: PartTransform knows nothing of looks.
            EXPECT_EQ(part.pivot, PartOf(CharacterLook::Player, part.part).pivot);
        }
        for (const auto part : {BodyPart::Torso, BodyPart::Head, BodyPart::ArmLeft,
                                BodyPart::ArmRight, BodyPart::LegLeft, BodyPart::LegRight}) {
            EXPECT_EQ(seen.count(part), 1u) << static_cast<int>(part);
        }
        // Hair and hat are optional, so zero is accepted, but two of either is not.
        EXPECT_LE(seen.count(BodyPart::Hair), 1u);
        EXPECT_LE(seen.count(BodyPart::Hat), 1u);
    }
    EXPECT_GT(PartOf(CharacterLook::Player, BodyPart::ArmLeft).pivot.x, 0.0f)
        << "facing +z, the left hand is on +x";
}

TEST(CharacterModelTest, StandsOnTheFloorAboutOnePointEightTall) {
    // The fields are speed, carrying and time, in that order, as the later tests fill them.
    const PoseInput rest{0.0f, false, 0.0f};
    for (const auto look : looks) {
        float low = 1e9f;
        float high = -1e9f;
        for (const auto& part : CharacterModel::Parts(look)) {
            // Same composition as in Posed, but with each look's own parts and pivots, since the
            // height is measured per look.
            const glm::mat4 placed = glm::translate(glm::mat4(1.0f), part.pivot) *
                                     CharacterModel::PartTransform(part.part, rest);
            for (const auto& vertex : part.mesh.vertices) {
                const float y = (placed * glm::vec4(vertex.position, 1.0f)).y;
                low = std::min(low, y);
                high = std::max(high, y);
            }
        }
        EXPECT_NEAR(low, 0.0f, 0.005f) << static_cast<int>(look);
        EXPECT_GE(high, 1.7f) << static_cast<int>(look);
        EXPECT_LE(high, 1.95f) << static_cast<int>(look);
    }
}

TEST(CharacterModelTest, LooksDifferInColourAndParts) {
    // Each look becomes a set of its vertex colours, and equal sets collapse into one entry. Five
    // looks therefore need five different sets; vertex order and how often a colour occurs play no
    // role.
    std::set<std::set<std::vector<float>>> distinct;
    for (const auto look : looks) {
        std::set<std::vector<float>> palette;
        for (const auto& part : CharacterModel::Parts(look)) {
            for (const auto& vertex : part.mesh.vertices) {
                palette.insert({vertex.color.r, vertex.color.g, vertex.color.b});
            }
        }
        distinct.insert(palette);
    }
    EXPECT_EQ(distinct.size(), looks.size());
    const auto& player = CharacterModel::Parts(CharacterLook::Player);
    EXPECT_TRUE(std::any_of(player.begin(), player.end(), [](const CharacterPart& part) {
        return part.part == BodyPart::Hat;
    })) << "the player wears a cap";
    // The apron is on the assistant's torso, so that torso is bigger in front.
    EXPECT_GT(PartOf(CharacterLook::Assistant, BodyPart::Torso).mesh.boundsMax.z,
              PartOf(CharacterLook::Customer1, BodyPart::Torso).mesh.boundsMax.z);
}

TEST(CharacterModelTest, StandingStillTheLegsDoNotMove) {
    for (const bool carrying : {false, true}) {
        // The left foot at time zero is the reference height for both legs, so this also requires
        // the two feet to be level with each other.
        const glm::vec3 start = Posed(BodyPart::LegLeft, foot, {0.0f, carrying, 0.0f});
        for (float t = 0.0f; t < 6.0f; t += 0.05f) {
            for (const auto leg : {BodyPart::LegLeft, BodyPart::LegRight}) {
                const glm::vec3 now = Posed(leg, foot, {0.0f, carrying, t});
                EXPECT_NEAR(now.z, 0.0f, 1e-3f);
                EXPECT_NEAR(now.y, start.y, 1e-3f);
            }
        }
    }
}

TEST(CharacterModelTest, RunningLegsSwingInOppositeDirections) {
    float reach = 0.0f;
    for (float t = 0.0f; t < 2.0f; t += 0.01f) {
        const PoseInput pose{1.0f, false, t};
        const float left = Posed(BodyPart::LegLeft, foot, pose).z;
        const float right = Posed(BodyPart::LegRight, foot, pose).z;
        reach = std::max(reach, std::abs(left));
        // The feet must mirror each other about z = 0: with the left at 0.2, the right has to be
        // within 0.001 of -0.2.
        EXPECT_NEAR(left, -right, 1e-3f) << "t " << t;
        // Arms swing against the leg on their own side.
        const float arm =
            Posed(BodyPart::ArmLeft, hand, pose).z - Posed(BodyPart::ArmRight, hand, pose).z;
        // Near the crossing point both values are close to zero and their signs say little, so
        // only clear strides are compared. A left foot at 0.2 then needs the left hand behind the
        // right one, which makes the product negative.
        if (std::abs(left) > 0.05f) {
            EXPECT_LT(arm * left, 0.0f) << "t " << t;
        }
    }
    EXPECT_GT(reach, 0.25f);
}

// Counts how often the left foot changes sides of z = 0, as a measure of stride rate. The step of
// 0.005 has to stay well below half a stride, or crossings would be missed.
int LeftFootCrossings(float speed, float seconds) {
    int crossings = 0;
    float previous = Posed(BodyPart::LegLeft, foot, {speed, false, 0.0f}).z;
    for (float t = 0.005f; t < seconds; t += 0.005f) {
        const float now = Posed(BodyPart::LegLeft, foot, {speed, false, t}).z;
        // Zero counts as the front side, so the samples -0.01, 0.0, 0.02 give one crossing, not
        // two.
        crossings += (previous < 0.0f) != (now < 0.0f) ? 1 : 0;
        previous = now;
    }
    return crossings;
}

TEST(CharacterModelTest, StridesComeFasterAtHigherSpeed) {
    const int slow = LeftFootCrossings(0.5f, 10.0f);
    const int fast = LeftFootCrossings(1.0f, 10.0f);
    // Guards the comparison below: without a minimum, a slow walk that barely moves would make it
    // pass too easily.
    EXPECT_GT(slow, 10);
    EXPECT_GT(fast, slow + 4);
}

TEST(CharacterModelTest, RunningLeansForwardAndBreathingBobsTheBody) {
    float headStill = 0.0f;
    float headRunning = 0.0f;
    float lowest = 1e9f;
    float highest = -1e9f;
    int samples = 0;
    for (float t = 0.0f; t < 5.0f; t += 0.02f) {
        // The head's pivot is followed, summed over many moments so that periodic sway largely
        // averages out and the steady lean remains.
        headStill += Posed(BodyPart::Head, glm::vec3(0.0f), {0.0f, false, t}).z;
        headRunning += Posed(BodyPart::Head, glm::vec3(0.0f), {1.0f, false, t}).z;
        const float chest = Posed(BodyPart::Torso, glm::vec3(0.0f, 0.4f, 0.0f), {0.0f, false, t}).y;
        lowest = std::min(lowest, chest);
        highest = std::max(highest, chest);
        ++samples;
    }
    EXPECT_GT((headRunning - headStill) / static_cast<float>(samples), 0.03f);
    // The bob is bounded on both sides: it must exist, yet stay small.
    EXPECT_GT(highest - lowest, 0.004f);
    EXPECT_LT(highest - lowest, 0.03f);
}

// The stack is drawn at StackPointOffset: the hands must be there to hold it, at rest and
// at a run, and clearly higher and further forward than hanging arms.
TEST(CharacterModelTest, CarryingRaisesTheArmsToHoldTheStack) {
    const glm::vec3 stack = CharacterModel::StackPointOffset();
    // The left hand serves as reference for both arms; only its y and z are used, so the side does
    // not matter.
    const glm::vec3 hanging = Posed(BodyPart::ArmLeft, hand, {0.0f, false, 0.0f});
    for (const float speed : {0.0f, 1.0f}) {
        for (float t = 0.0f; t < 2.0f; t += 0.1f) {
            for (const auto arm : {BodyPart::ArmLeft, BodyPart::ArmRight}) {
                SCOPED_TRACE("speed " + std::to_string(speed) + " t " + std::to_string(t));
                const glm::vec3 holding = Posed(arm, hand, {speed, true, t});
                EXPECT_GT(holding.y, hanging.y + 0.3f);
                EXPECT_GT(holding.z, hanging.z + 0.3f);
                EXPECT_NEAR(holding.z, stack.z, 0.1f);
                EXPECT_NEAR(holding.y, stack.y, 0.1f);
                // The absolute value lets one range cover both hands, which sit on opposite sides
                // of x = 0.
                EXPECT_GT(std::abs(holding.x), 0.12f);
                EXPECT_LT(std::abs(holding.x), 0.28f);
            }
        }
    }
    // In front of the chest, clear of the torso.
    const MeshData& torso = PartOf(CharacterLook::Assistant, BodyPart::Torso).mesh;
    // Measured against the assistant because the apron makes that torso reach further forward than
    // a customer's. The 0.15 keeps room behind the stack's centre.
    EXPECT_GT(stack.z - 0.15f, torso.boundsMax.z);
}

TEST(CharacterModelTest, HairAndHatMoveWithTheHead) {
    for (const float t : {0.0f, 0.37f, 1.9f}) {
        // Carrying is true only for the last time, 1.9, so both arm states are covered.
        const PoseInput pose{0.8f, t > 1.0f, t};
        const glm::mat4 head = CharacterModel::PartTransform(BodyPart::Head, pose);
        EXPECT_EQ(CharacterModel::PartTransform(BodyPart::Hair, pose), head);
        EXPECT_EQ(CharacterModel::PartTransform(BodyPart::Hat, pose), head);
    }
}

TEST(CharacterModelTest, NonsenseInputsGiveFinitePoses) {
    const float nan = std::numeric_limits<float>::quiet_NaN();
    const float inf = std::numeric_limits<float>::infinity();
    const std::vector<PoseInput> poses = {{nan, false, 1.0f},
                                          {1.0f, true, nan},
                                          {inf, false, inf},
                                          {-5.0f, true, -1e9f},
                                          {40.0f, false, 1e30f}};
    for (const auto& pose : poses) {
        // Walks the enum by value, relying on Hat being the last part; one added after it would
        // not be reached.
        for (int part = 0; part <= static_cast<int>(BodyPart::Hat); ++part) {
            const glm::mat4 m = CharacterModel::PartTransform(static_cast<BodyPart>(part), pose);
            for (int c = 0; c < 4; ++c) {
                for (int r = 0; r < 4; ++r) {
                    ASSERT_TRUE(std::isfinite(m[c][r]));
                }
            }
        }
    }
    // Values outside the enum must still yield some parts, so a bad look never leaves an empty
    // character.
    EXPECT_FALSE(CharacterModel::Parts(static_cast<CharacterLook>(99)).empty());
    EXPECT_FALSE(CharacterModel::Parts(static_cast<CharacterLook>(-1)).empty());
    EXPECT_TRUE(std::isfinite(CharacterModel::StrideRate(nan)));
}

}  // namespace
