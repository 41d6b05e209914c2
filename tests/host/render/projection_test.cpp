#include "host/render/projection.h"

#include <gtest/gtest.h>

#include <glm/gtc/quaternion.hpp>

namespace host {
namespace {

CameraView LookingAt(glm::vec3 eye, glm::vec3 target) {
    CameraView camera;
    camera.position = eye;
    camera.rotation = LookRotation(target - eye);
    return camera;
}

TEST(ProjectionTest, PointAheadOfTheCameraLandsInTheMiddle) {
    const CameraView camera = LookingAt({3, 10, -8}, {0, 0, 2});
    for (const glm::vec2 screen : {glm::vec2(540, 960), glm::vec2(1920, 1080)}) {
        const auto pixel = WorldToScreen(camera, screen, {0, 0, 2});
        ASSERT_TRUE(pixel.has_value());
        EXPECT_NEAR(pixel->x, screen.x / 2, 1e-3);
        EXPECT_NEAR(pixel->y, screen.y / 2, 1e-3);
    }
}

// The game's world is left-handed: with the default camera, +X is to the right on screen and
// +Y is up (smaller pixel y, since pixels count from the top).
TEST(ProjectionTest, WorldAxesKeepTheirScreenDirections) {
    CameraView camera;
    const glm::vec2 screen(540, 960);
    const auto right = WorldToScreen(camera, screen, {1, 0, 5});
    const auto up = WorldToScreen(camera, screen, {0, 1, 5});
    ASSERT_TRUE(right && up);
    EXPECT_GT(right->x, screen.x / 2);
    EXPECT_NEAR(right->y, screen.y / 2, 1e-3);
    EXPECT_LT(up->y, screen.y / 2);
    EXPECT_NEAR(up->x, screen.x / 2, 1e-3);

    // Turned 90 degrees about Y the camera faces +X, and +Z (its old forward) is to its left.
    camera.rotation = glm::angleAxis(glm::radians(90.0f), glm::vec3(0, 1, 0));
    const auto ahead = WorldToScreen(camera, screen, {5, 0, 0});
    const auto left = WorldToScreen(camera, screen, {5, 0, 1});
    ASSERT_TRUE(ahead && left);
    EXPECT_NEAR(ahead->x, screen.x / 2, 1e-3);
    EXPECT_LT(left->x, screen.x / 2);
}

TEST(ProjectionTest, BehindOrBesideTheEyeHasNoPixel) {
    const CameraView camera = LookingAt({0, 5, -10}, {0, 0, 0});
    const glm::vec2 screen(540, 960);
    EXPECT_FALSE(WorldToScreen(camera, screen, {0, 5, -20}));  // straight behind
    EXPECT_FALSE(WorldToScreen(camera, screen, camera.position));
    EXPECT_FALSE(WorldToScreen(camera, {0, 0}, {0, 0, 0}));
    // Ahead but outside the view still gets a pixel, off the screen, for edge indicators.
    const auto aside = WorldToScreen(camera, screen, {40, 0, 0});
    ASSERT_TRUE(aside);
    EXPECT_GT(aside->x, screen.x);
}

// The vertical field of view is fixed; a portrait screen shows less to the sides.
TEST(ProjectionTest, AspectNarrowsTheSidesNotTheHeight) {
    CameraView camera;
    camera.fovYDegrees = 60;
    const glm::vec3 point(2, 2, 10);
    const auto portrait = WorldToScreen(camera, {540, 960}, point);
    const auto landscape = WorldToScreen(camera, {960, 540}, point);
    ASSERT_TRUE(portrait && landscape);
    const float portraitUp = (480 - portrait->y) / 480;
    const float landscapeUp = (270 - landscape->y) / 270;
    EXPECT_NEAR(portraitUp, landscapeUp, 1e-4);  // same fraction of the half height
    const float portraitRight = (portrait->x - 270) / 270;
    const float landscapeRight = (landscape->x - 480) / 480;
    EXPECT_NEAR(portraitRight, landscapeRight * (960.0f / 540.0f) * (960.0f / 540.0f), 1e-3);
    // tan(30 degrees) * 10 = 5.77 m is the top edge at 10 m.
    const auto top = WorldToScreen(camera, {540, 960}, {0, 10 * std::tan(glm::radians(30.0f)), 10});
    ASSERT_TRUE(top);
    EXPECT_NEAR(top->y, 0, 1e-2);
}

TEST(ProjectionTest, BadCameraValuesStillGiveFiniteMatrices) {
    CameraView camera;
    camera.fovYDegrees = 0;
    camera.nearPlane = -1;
    camera.farPlane = -5;
    camera.rotation = glm::quat(0, 0, 0, 0);
    for (const float aspect : {0.0f, -1.0f, std::nanf("")}) {
        const glm::mat4 projection = ProjectionMatrix(camera, aspect);
        for (int c = 0; c < 4; ++c) {
            for (int r = 0; r < 4; ++r) {
                EXPECT_TRUE(std::isfinite(projection[c][r])) << aspect;
            }
        }
    }
}

TEST(ProjectionTest, LookRotationFacesItsDirection) {
    for (const glm::vec3 forward :
         {glm::vec3(0, 0, 1), glm::vec3(1, -1, 0.5f), glm::vec3(0, -1, 0), glm::vec3(0, 1, 0)}) {
        const glm::quat rotation = LookRotation(forward);
        const glm::vec3 facing = rotation * glm::vec3(0, 0, 1);
        EXPECT_NEAR(glm::dot(facing, glm::normalize(forward)), 1.0f, 1e-5);
        const glm::vec3 right = rotation * glm::vec3(1, 0, 0);
        EXPECT_NEAR(right.y, 0.0f, 1e-5);  // no roll
    }
    EXPECT_NEAR(glm::dot(LookRotation(glm::vec3(0)), glm::quat(1, 0, 0, 0)), 1.0f, 1e-6);
}

}  // namespace
}  // namespace host
