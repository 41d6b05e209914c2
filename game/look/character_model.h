#pragma once
#include <vector>

#include <glm/glm.hpp>

#include "host/render/meshes/mesh_data.h"

enum class CharacterLook { Player, Customer1, Customer2, Customer3, Assistant };

enum class BodyPart { Torso, Head, ArmLeft, ArmRight, LegLeft, LegRight, Hair, Hat };

// A rigid piece of a character. The mesh is relative to the pivot, the joint it turns about;
// the pivot is in the character's frame (feet on y = 0, facing +z, its left hand on +x).
struct CharacterPart {
    BodyPart part;
    host::MeshData mesh;
    glm::vec3 pivot;
};

struct PoseInput {
    float speed;  // 0..1 normalised run speed
    bool carrying;
    float time;  // seconds, drives the cycle (PoseClock keeps it smooth when the speed changes)
};

// Low-poly people built from rigid parts, and the poses that move them. A part is drawn with
//   characterTransform * translate(part.pivot) * PartTransform(part.part, pose) * vertex
// where PartTransform already carries what the part inherits (the head and arms follow the
// torso's lean and bob), so no part needs a parent. Every look shares the same pivots.
class CharacterModel {
public:
    // Torso, head, both arms and both legs always; hair and hat when the look has them.
    static const std::vector<CharacterPart>& Parts(CharacterLook look);
    static glm::mat4 PartTransform(BodyPart part, const PoseInput& pose);
    // Where the bottom of the carried stack sits, in the character's frame: between the hands
    // of the carrying pose, in front of the chest.
    static glm::vec3 StackPointOffset();
    // Full stride cycles per second at a normalised speed; grows with the speed.
    static float StrideRate(float speed);
};
