#include "host/render/view_frustum.h"

#include <cmath>

namespace host {

ViewFrustum::ViewFrustum(const glm::mat4& viewProjection) {
    // Each plane is a row of the matrix added to or taken from its last row: a clip-space
    // point is inside when -w <= x, y, z <= w.
    const glm::vec4 row0(viewProjection[0][0], viewProjection[1][0], viewProjection[2][0],
                         viewProjection[3][0]);
    const glm::vec4 row1(viewProjection[0][1], viewProjection[1][1], viewProjection[2][1],
                         viewProjection[3][1]);
    const glm::vec4 row2(viewProjection[0][2], viewProjection[1][2], viewProjection[2][2],
                         viewProjection[3][2]);
    const glm::vec4 row3(viewProjection[0][3], viewProjection[1][3], viewProjection[2][3],
                         viewProjection[3][3]);
    planes = {row3 + row0, row3 - row0, row3 + row1, row3 - row1, row3 + row2, row3 - row2};
}

bool ViewFrustum::MayShow(const glm::mat4& model, glm::vec3 low, glm::vec3 high) const {
    // The placed box's own bounding box in the world: its centre moves with the model, its
    // half size grows by the absolute values of the model's axes.
    const glm::vec3 centre = glm::vec3(model * glm::vec4((low + high) * 0.5f, 1.0f));
    const glm::vec3 half = (high - low) * 0.5f;
    const glm::vec3 extent = glm::abs(glm::vec3(model[0])) * half.x +
                             glm::abs(glm::vec3(model[1])) * half.y +
                             glm::abs(glm::vec3(model[2])) * half.z;
    if (!std::isfinite(centre.x + centre.y + centre.z + extent.x + extent.y + extent.z)) {
        return true;  // not ours to judge: the driver draws or drops it as it always did
    }
    for (const glm::vec4& plane : planes) {
        const glm::vec3 normal(plane);
        const float reach = glm::dot(glm::abs(normal), extent);
        if (glm::dot(normal, centre) + plane.w + reach < 0.0f) {
            return false;
        }
    }
    return true;
}

}  // namespace host
