/*
 * Checks that a billboard turns with the camera on the axes its flags pick, and that it sits one
 * unit along its own forward from where it was placed. Start builds a small scene from JSON and
 * runs a frame; the tests then compare the label with the camera in world space. The engine owns
 * the nodes, so a reference from Start or Camera is good only while that engine lives.
 */
#include <gtest/gtest.h>

#include "game/world/camera_billboard.h"
#include "host/scene/scene.h"
#include "host/scene/scene_loader.h"
#include "support/test_engine.h"

namespace world_test {
namespace {

// A tilted, turned camera and a billboard with the given flags under a parent at (0, 0, 5).
class CameraBillboardTest : public ::testing::Test {
protected:
    host::Node& Start(bool x, bool y, bool z) {
        engine = testing_support::MakeEngine("billboard");
        const host::Json scene = {
            {"nodes",
             {{{"name", "Camera"},
               {"position", {0, 10, -10}},
               {"rotation", {50, 30, 10}},
               {"components", {{{"class", "Camera"}}}}},
              {{"name", "Holder"},
               {"position", {0, 0, 5}},
               {"children",
                {{{"name", "Label"},
                  {"position", {1, 2, 0}},
                  {"components",
                   {{{"class", "CameraBillboard"},
                     {"fields",
                      {{"billboardX", x}, {"billboardY", y}, {"billboardZ", z}}}}}}}}}}}}};
        host::SceneLoader::LoadJson(engine->GetScene(), engine->Templates(), scene, "scene.json");
        engine->Frame();
        return *engine->GetScene().FindByPath("Holder/Label");
    }
    host::Node& Camera() { return *engine->GetScene().FindByPath("Camera"); }

    std::unique_ptr<host::Engine> engine;
};

void ExpectNear(glm::vec3 actual, glm::vec3 expected) {
    EXPECT_NEAR(actual.x, expected.x, 1e-3f);
    EXPECT_NEAR(actual.y, expected.y, 1e-3f);
    EXPECT_NEAR(actual.z, expected.z, 1e-3f);
}

TEST_F(CameraBillboardTest, AllFlagsKeepTheCameraOrientation) {
    host::Node& label = Start(true, true, true);
    ExpectNear(label.Forward(), Camera().Forward());
    ExpectNear(label.Up(), Camera().Up());
    // The holder is not rotated, so the label starts at (0, 0, 5) + (1, 2, 0) = (1, 2, 5) in the
    // world and moves one unit from there.
    ExpectNear(label.Position(), glm::vec3(1, 2, 5) + Camera().Forward());
}

TEST_F(CameraBillboardTest, OnlyYKeepsTheHeading) {
    host::Node& label = Start(false, true, false);
    // Of the camera's 50, 30 and 10 degrees just the 30 about y is kept, so the label stays
    // upright and its forward is level.
    ExpectNear(label.EulerAngles(), glm::vec3(0, 30, 0));
    ExpectNear(label.Position(), glm::vec3(1, 2, 5) + label.Forward());
}

TEST_F(CameraBillboardTest, StaysInPlaceFrameAfterFrame) {
    host::Node& label = Start(false, true, false);
    const glm::vec3 first = label.Position();
    engine->Frame();
    engine->Frame();
    // The offset is taken from the recorded start position; taken from the current one it would
    // grow by a unit per frame.
    ExpectNear(label.Position(), first);
    EXPECT_EQ(label.GetComponent<CameraBillboard>()->localStartPosition, glm::vec3(1, 2, 0));
}

}  // namespace
}  // namespace world_test
