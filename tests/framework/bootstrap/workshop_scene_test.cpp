/*
 * Loads the shipped workshop scene into the fixture's engine, in place of a scene written in the
 * test, runs 120 frames, and then reads the outcome from the bootstrap, the UI manager and the
 * node tree.
 */
#include <gtest/gtest.h>

#include "framework/bootstrap/bootstrap.h"
#include "framework/support/framework_fixture.h"
#include "framework/ui/ui_manager.h"

namespace framework_test {
namespace {

using WorkshopStartTest = FrameworkTest;

// The shipped scene starts through Loading into Gameplay with every screen in place.
TEST_F(WorkshopStartTest, TheWorkshopSceneStartsIntoGameplay) {
    host::EngineOptions options;
    options.dataDir = dataDir;
    options.assetsDir = LAPIDARY_ASSETS_DIR;
    options.writeAnalyticsFile = false;
    options.sceneList = {std::filesystem::path(LAPIDARY_ASSETS_DIR) / "scenes" / "workshop.json"};
    engine = std::make_unique<host::Engine>(options);
    engine->LoadSceneFile(options.sceneList.front());
    Frames(120);
    ASSERT_FALSE(engine->Failure()) << *engine->Failure();
    EXPECT_EQ(Ravlo::Bootstrap::Of(*engine).GetCurrentGamestate(), Ravlo::EGamestate::Gameplay);
    // Both counts are exact, so a screen added to the scene or taken out of it means changing them
    // here.
    EXPECT_EQ(Ravlo::UIManager::Of(*engine).stateScreens.size(), 9u);
    EXPECT_EQ(Ravlo::UIManager::Of(*engine).uiScreens.size(), 9u);
    EXPECT_TRUE(Shown("Canvas/GameplayScreen"));
    EXPECT_TRUE(Shown("Canvas/ResourceScreen"));
    EXPECT_TRUE(Shown("Canvas/SettingsScreen"));
}

}  // namespace
}  // namespace framework_test
