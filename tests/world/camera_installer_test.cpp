/*
 * Checks how a camera's vertical field of view is fitted to the window so that the horizontal view
 * of a reference resolution is kept. Start loads two cameras and an installer set up by Fitting,
 * then runs a frame, after which the tests read the angles through Fov. Resize and AddCamera then
 * act on that installer, whose fovDictionary keeps the authored angles a fit starts from.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "game/world/camera_installer.h"
#include "host/scene/scene.h"
#include "host/scene/scene_loader.h"
#include "host/view/camera.h"
#include "support/test_engine.h"

namespace world_test {
namespace {

using Ravlo::CameraInstaller;

// fieldOfView is in degrees while std::tan and std::atan work in radians, hence this pair of
// conversions.
float Degrees(float radians) {
    return radians * 57.29578f;
}
float Radians(float degrees) {
    return degrees * 0.017453292f;
}

// Two cameras and an installer fitting the first; the window is sized before the first frame.
class CameraInstallerTest : public ::testing::Test {
protected:
    // Replaces the engine, so camera pointers and installer references from an earlier Start must
    // not be used after it.
    void Start(host::Json installer, glm::vec2 window) {
        engine = testing_support::MakeEngine("camera-installer");
        engine->Screen().size = window;
        const host::Json scene = {
            {"nodes",
             {{{"name", "Main"},
               {"components", {{{"class", "Camera"}, {"fields", {{"fieldOfView", 40}}}}}}},
              {{"name", "Second"},
               {"components", {{{"class", "Camera"}, {"fields", {{"fieldOfView", 60}}}}}}},
              {{"name", "Installer"},
               {"components", {{{"class", "CameraInstaller"}, {"fields", installer}}}}}}}};
        host::SceneLoader::LoadJson(engine->GetScene(), engine->Templates(), scene, "scene.json");
        engine->Frame();
    }
    float Fov(const std::string& node) {
        return engine->GetScene().FindByPath(node)->GetComponent<host::Camera>()->fieldOfView;
    }
    CameraInstaller& Installer() {
        return *engine->GetScene().FindByPath("Installer")->GetComponent<CameraInstaller>();
    }

    std::unique_ptr<host::Engine> engine;
};

host::Json Fitting(glm::vec2 reference, bool allCameras = false) {
    return {{"scaleFOV", true},
            {"allCameras", allCameras},
            {"cameras", {"Main"}},
            {"targetResolution", {reference.x, reference.y}}};
}

TEST_F(CameraInstallerTest, APortraitWindowOfTheReferenceShapeKeepsTheAuthoredAngle) {
    // 1080 / 1920 and 540 / 960 are both 0.5625: the shape decides the fit, not the pixel count.
    Start(Fitting({1080, 1920}), {540, 960});
    EXPECT_NEAR(Fov("Main"), 40, 1e-3f);
    EXPECT_FLOAT_EQ(Fov("Second"), 60);  // not listed
}

TEST_F(CameraInstallerTest, AWiderWindowNarrowsTheVerticalAngleToKeepTheWidth) {
    Start(Fitting({1080, 1920}), {960, 540});
    // Half of 40 degrees has a tangent of 0.364; times 0.5625 that is 0.2047 across, and over the
    // window's 1.778 it is 0.1152 upward, so the angle comes to about 13.1 degrees.
    const float expected =
        2 * Degrees(std::atan((9.0f / 16) * std::tan(Radians(20)) / (16.0f / 9)));
    EXPECT_NEAR(Fov("Main"), expected, 1e-3f);
    EXPECT_LT(Fov("Main"), 40);
    // The horizontal extent is the reference's: tan(h/2) = aspect * tan(v/2) on both.
    EXPECT_NEAR((16.0f / 9) * std::tan(Radians(Fov("Main") / 2)),
                (9.0f / 16) * std::tan(Radians(20)), 1e-5f);
}

TEST_F(CameraInstallerTest, ANarrowerWindowWidensIt) {
    // The same 0.2047 over an aspect of 0.5 gives 0.409, an angle of about 44.5 degrees.
    Start(Fitting({1080, 1920}), {500, 1000});
    EXPECT_GT(Fov("Main"), 40);
}

TEST_F(CameraInstallerTest, AClampedReferenceUsesItsBound) {
    host::Json fields = Fitting({500, 1000});  // reference 0.5
    fields["clampAspectRatio"] = true;
    fields["screenRatioClamp"] = {0.6, 0.8};
    Start(fields, {600, 1000});  // a 0.6 window: the clamped reference fits it unchanged
    // 0.5 is raised to the lower bound 0.6. Unclamped, the 0.6 window would bring the angle down
    // to about 33.7 degrees.
    EXPECT_NEAR(Fov("Main"), 40, 1e-3f);
}

TEST_F(CameraInstallerTest, ResizingAgainStartsFromTheAuthoredAngles) {
    Start(Fitting({1080, 1920}, true), {960, 540});
    const float fitted = Fov("Main");
    // A fit that started from the current angle would narrow it further with each call.
    Installer().Resize();
    Installer().Resize();
    EXPECT_FLOAT_EQ(Fov("Main"), fitted);
    EXPECT_LT(Fov("Second"), 60);  // allCameras fits the unlisted one too
    engine->Screen().size = {540, 960};
    Installer().Resize();
    // Back at the reference shape the angle returns to 40, which is possible only because the
    // fitted value never replaced the recorded one.
    EXPECT_NEAR(Fov("Main"), 40, 1e-3f);
}

TEST_F(CameraInstallerTest, DoesNothingWhenOffOrWithoutAnAspect) {
    host::Json off = Fitting({1080, 1920});
    off["scaleFOV"] = false;
    Start(off, {960, 540});
    EXPECT_FLOAT_EQ(Fov("Main"), 40);
    EXPECT_TRUE(Installer().fovDictionary.empty());

    // A zero reference or a window without height gives no usable aspect ratio, so the authored
    // angle has to stay.
    Start(Fitting({0, 0}), {960, 540});
    EXPECT_FLOAT_EQ(Fov("Main"), 40);
    Start(Fitting({1080, 1920}), {960, 0});
    EXPECT_FLOAT_EQ(Fov("Main"), 40);
}

TEST_F(CameraInstallerTest, AddCameraRecordsOnceAndFitsOnRequest) {
    Start(Fitting({1080, 1920}), {960, 540});
    host::Camera* second = engine->GetScene().FindByPath("Second")->GetComponent<host::Camera>();
    // Second is neither listed nor covered by allCameras here, so this call is what records it,
    // with its authored 60 degrees.
    Installer().AddCamera(*second, false);
    EXPECT_FLOAT_EQ(second->fieldOfView, 60);
    Installer().AddCamera(*second, true);  // already known: no second entry, no fit
    EXPECT_FLOAT_EQ(second->fieldOfView, 60);
    EXPECT_EQ(Installer().fovDictionary.size(), 2u);
    // Being recorded is enough for Second to be fitted by the next Resize, along with Main.
    Installer().Resize();
    EXPECT_LT(second->fieldOfView, 60);
}

}  // namespace
}  // namespace world_test
