#pragma once
#include <glm/glm.hpp>
#include <glm/gtc/matrix_transform.hpp>

namespace host {

// Short names for the placements the mesh recipes compose, so that a recipe reads as a list of
// parts and where they go.
struct MeshPlacement {
    static glm::mat4 At(float x, float y, float z) {
        return glm::translate(glm::mat4(1.0f), glm::vec3(x, y, z));
    }
    static glm::mat4 At(const glm::vec3& position) {
        return glm::translate(glm::mat4(1.0f), position);
    }
    static glm::mat4 RotateX(float radians) {
        return glm::rotate(glm::mat4(1.0f), radians, glm::vec3(1.0f, 0.0f, 0.0f));
    }
    static glm::mat4 RotateY(float radians) {
        return glm::rotate(glm::mat4(1.0f), radians, glm::vec3(0.0f, 1.0f, 0.0f));
    }
    static glm::mat4 RotateZ(float radians) {
        return glm::rotate(glm::mat4(1.0f), radians, glm::vec3(0.0f, 0.0f, 1.0f));
    }
    static glm::mat4 Scale(const glm::vec3& factors) {
        return glm::scale(glm::mat4(1.0f), factors);
    }
};

}  // namespace host
