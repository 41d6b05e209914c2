#include "host/render/view_frustum.h"

#include <gtest/gtest.h>

#include <glm/gtc/matrix_transform.hpp>
#include <limits>

#include "host/render/projection.h"

namespace host {
namespace {

// A camera at the origin looking along +Z, 60 degrees tall on a square screen.
ViewFrustum Ahead() {
    CameraView camera;
    camera.fovYDegrees = 60;
    camera.nearPlane = 0.5f;
    camera.farPlane = 50;
    return ViewFrustum(ProjectionMatrix(camera, 1.0f) * ViewMatrix(camera));
}

TEST(ViewFrustumTest, KeepsWhatTouchesTheViewAndDropsWhatLiesWhollyOutside) {
    const ViewFrustum frustum = Ahead();
    const glm::vec3 low(-0.5f), high(0.5f);
    struct Case {
        const char* what;
        glm::vec3 at;
        bool shows;
    };
    const Case cases[] = {
        {"straight ahead", {0, 0, 10}, true},
        {"behind the eye", {0, 0, -5}, false},
        {"past the far plane", {0, 0, 52}, false},
        {"straddling the far plane", {0, 0, 50.2f}, true},
        {"far to the left", {-20, 0, 10}, false},
        {"straddling the left edge", {-5.9f, 0, 10}, true},  // the edge is at x = -5.77
        {"above the top edge", {0, 7, 10}, false},
        {"around the eye itself", {0, 0, 0}, true},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(frustum.MayShow(glm::translate(glm::mat4(1), c.at), low, high), c.shows)
            << c.what;
    }
}

TEST(ViewFrustumTest, FollowsTheModelsTurnAndScale) {
    const ViewFrustum frustum = Ahead();
    // A long thin plank centred left of the view: lying along x it reaches in, along z not.
    const glm::vec3 low(-8, 0, -0.1f), high(8, 0.1f, 0.1f);
    const glm::mat4 placed = glm::translate(glm::mat4(1), glm::vec3(-12, 0, 10));
    EXPECT_TRUE(frustum.MayShow(placed, low, high));
    EXPECT_FALSE(
        frustum.MayShow(glm::rotate(placed, glm::radians(90.0f), glm::vec3(0, 1, 0)), low, high));
    // A small box pushed out of view comes back when scaled up around its own origin.
    const glm::mat4 aside = glm::translate(glm::mat4(1), glm::vec3(-10, 0, 10));
    EXPECT_FALSE(frustum.MayShow(aside, glm::vec3(-0.5f), glm::vec3(0.5f)));
    EXPECT_TRUE(
        frustum.MayShow(glm::scale(aside, glm::vec3(10)), glm::vec3(-0.5f), glm::vec3(0.5f)));
}

TEST(ViewFrustumTest, ABrokenPlacementIsNeverDropped) {
    glm::mat4 broken(1);
    broken[3][0] = std::numeric_limits<float>::quiet_NaN();
    EXPECT_TRUE(Ahead().MayShow(broken, glm::vec3(-0.5f), glm::vec3(0.5f)));
}

}  // namespace
}  // namespace host
