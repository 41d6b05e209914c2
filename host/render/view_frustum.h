#pragma once
#include <array>
#include <glm/glm.hpp>

namespace host {

// The six planes of what a view-projection matrix shows, for leaving out what cannot appear on
// the screen. The test is conservative: a box that touches the view in any way counts as seen,
// and so do some boxes just outside a corner of it, never the other way round.
class ViewFrustum {
public:
    explicit ViewFrustum(const glm::mat4& viewProjection);

    // Whether the box from `low` to `high` in model space, placed by `model`, may show.
    bool MayShow(const glm::mat4& model, glm::vec3 low, glm::vec3 high) const;

private:
    std::array<glm::vec4, 6> planes{};  // inside when dot(xyz, point) + w >= 0
};

}  // namespace host
