/*
 * Drives the UI manager through started scenes and checks which screens, background and content
 * nodes end up active. StartWith enters a single state, Loading, with the given screens under
 * Canvas and the given systems under that state. The tests then open, close and look up screens by
 * type or class, and read the results from the nodes or from the engine's failure text.
 */
#include "framework/ui/ui_manager.h"

#include <gtest/gtest.h>

#include "framework/support/framework_fixture.h"
#include "game/indicators/bubble_ui_screen.h"
#include "game/world/resource_ui_screen.h"
#include "host/scene/node.h"

namespace framework_test {
namespace {

using Ravlo::EGamestate;
using Ravlo::UIManager;

class UIManagerTest : public FrameworkTest {
protected:
    void StartWith(std::vector<Json> screens, std::vector<Json> systems = {}) {
        Start(StartScene({{"useArray", true}, {"getFromScene", true}, {"gameStatesOrder", {1}}},
                         {Setuper("Loading", 1, {}, std::move(systems))}, std::move(screens)));
    }
    host::Node* Background() const { return Find("Canvas/Background"); }
};

TEST_F(UIManagerTest, ExclusiveOpenSwitchesTheBackgroundAndAnUnknownTypeClosesEverything) {
    StartWith({Screen("Gameplay", "GameplayUIScreen", 2,
                      {{"useBackground", true},
                       {"backgroundSprite", "panel"},
                       {"backgroundColor", {0.2, 0.3, 0.4, 1}}}),
               Screen("Bubbles", "BubbleUIScreen", 101)});
    // Bubbles is opened first so that the exclusive open has something to close.
    UIManager::Of(*engine).OpenScreenAdditionaly(EGamestate::BubbleShared);
    UIManager::Of(*engine).OpenScreen(EGamestate::Gameplay);
    EXPECT_TRUE(Shown("Gameplay"));
    EXPECT_FALSE(Shown("Bubbles"));
    EXPECT_TRUE(Background()->ActiveSelf());
    const auto* image = Background()->GetComponent<host::UiImage>();
    EXPECT_EQ(image->sprite, "panel");
    EXPECT_FLOAT_EQ(image->color.b, 0.4f);

    UIManager::Of(*engine).OpenScreen(EGamestate::Loading);  // no screen has it
    // Without a screen to take settings from, the background keeps both its state and its sprite.
    EXPECT_FALSE(Shown("Gameplay"));
    EXPECT_TRUE(Background()->ActiveSelf());
    EXPECT_EQ(image->sprite, "panel");

    // Bubbles does not set useBackground, so opening it switches the background off.
    UIManager::Of(*engine).OpenScreen(EGamestate::BubbleShared);
    EXPECT_FALSE(Background()->ActiveSelf());
    EXPECT_FALSE(engine->Failure());
}

TEST_F(UIManagerTest, HiddenElementsOfAnotherScreenReturnOnlyWhenListedToShow) {
    for (const bool listed : {false, true}) {
        SCOPED_TRACE(listed);
        // Each pass needs an engine and data directory of its own. On the first pass there is no
        // engine yet, and resetting the null pointer does nothing.
        TearDown();
        SetUp();
        // The path starts at Other although the node sits under Canvas, so lookups need not begin
        // at a root node.
        Json fields = {{"elementsToHideOnOpen", {"Other/Content"}}};
        if (listed) {
            fields["elementsToShowOnHide"] = {"Other/Content"};
        }
        StartWith({Screen("Opener", "BubbleUIScreen", 101, fields),
                   Screen("Other", "ProgressUIScreen", 102)});
        UIManager::Of(*engine).OpenScreenAdditionaly(EGamestate::ProgressShared);
        UIManager::Of(*engine).OpenScreenAdditionaly(EGamestate::BubbleShared);
        EXPECT_FALSE(Shown("Other"));
        UIManager::Of(*engine).CloseScreen(EGamestate::BubbleShared);
        EXPECT_FALSE(Shown("Opener"));
        // Closing the opener does not by itself undo its hiding: Other returns only in the pass
        // with listed true.
        EXPECT_EQ(Shown("Other"), listed);
    }
}

TEST_F(UIManagerTest, TheContentNodeComesFromTheFirstChildWhenAsked) {
    // Both screens name Elsewhere, but only the second turns getScreenFromChild off; it is on by
    // default, so the first ignores the field and uses its Content child.
    Json fromChild = Screen("FromChild", "BubbleUIScreen", 101, {{"screen", "Elsewhere"}});
    Json fromField = Screen("FromField", "ProgressUIScreen", 102,
                            {{"getScreenFromChild", false}, {"screen", "Elsewhere"}});
    Json elsewhere = {{"name", "Elsewhere"}, {"active", false}};
    StartWith({fromChild, fromField, elsewhere});
    auto* bubbles = UIManager::Of(*engine).GetUIScreen<Ravlo::BubbleUIScreen>();
    auto* progress = UIManager::Of(*engine).GetUIScreen(EGamestate::ProgressShared);
    ASSERT_NE(bubbles, nullptr);
    ASSERT_NE(progress, nullptr);
    EXPECT_EQ(bubbles->Screen(), Find("FromChild/Content"));
    EXPECT_EQ(progress->Screen(), Find("Canvas/Elsewhere"));
}

TEST_F(UIManagerTest, AScreenOwningSystemHoldsItsScreenBeforeItsInit) {
    StartWith({Screen("Balance", "ResourceUIScreen", 103)},
              {System("Owner", "TestScreenOwnerSystem")});
    auto* owner = At<ScreenOwnerSystem>("Loading/Owner");
    ASSERT_NE(owner, nullptr);
    // The pointer was stored inside OnInit, so a non-null value proves the screen was there by
    // then and not just after the start.
    EXPECT_NE(owner->screenAtInit, nullptr);
    EXPECT_EQ(owner->screenAtInit, UIManager::Of(*engine).GetUIScreen<Ravlo::ResourceUIScreen>());
}

TEST_F(UIManagerTest, DuplicatesAndLookupsOfMissingScreensStopTheGameNamingThem) {
    struct Case {
        const char* name;
        std::vector<Json> screens;
        std::vector<Json> systems;
        // Null where the scene itself must fail on start; otherwise the call that triggers the
        // failure.
        void (*lookup)(host::Engine&);
        std::string message;
    };
    const Case cases[] = {
        {"type twice",
         {Screen("One", "BubbleUIScreen", 101), Screen("Two", "ProgressUIScreen", 101)},
         {},
         nullptr,
         "two screens of type 101 (BubbleShared)"},
        {"class twice",
         {Screen("One", "BubbleUIScreen", 101), Screen("Two", "BubbleUIScreen", 102)},
         {},
         nullptr,
         "two screens of class 'BubbleUIScreen'"},
        {"open a missing type",
         {},
         {},
         [](host::Engine& e) { UIManager::Of(e).OpenScreenAdditionaly(EGamestate::PointerShared); },
         "no screen of type 106 (PointerShared)"},
        {"close a missing type",
         {},
         {},
         [](host::Engine& e) { UIManager::Of(e).CloseScreen(EGamestate::DebugShared); },
         "no screen of type 107 (DebugShared)"},
        {"a system's missing screen",
         {},
         {System("Owner", "TestScreenOwnerSystem")},
         nullptr,
         "no screen of class 'Ravlo::ResourceUIScreen'"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TearDown();
        SetUp();
        StartWith(c.screens, c.systems);
        if (c.lookup != nullptr) {
            c.lookup(*engine);
        }
        // Failure() is dereferenced below, so a missing one has to end the test here.
        ASSERT_TRUE(engine->Failure());
        EXPECT_NE(engine->Failure()->find(c.message), std::string::npos) << *engine->Failure();
    }
}

TEST_F(UIManagerTest, PlainScreensAreReachableByTypeOnly) {
    StartWith({Screen("Plain", "UIScreen", 104)});
    EXPECT_NE(UIManager::Of(*engine).GetUIScreen(EGamestate::UpgradeShared), nullptr);
    // A screen of the plain UIScreen class gets no entry here, though its type 104 is found.
    EXPECT_TRUE(UIManager::Of(*engine).uiScreens.empty());
}

}  // namespace
}  // namespace framework_test
