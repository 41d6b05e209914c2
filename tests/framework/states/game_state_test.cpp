/*
 * Follows a single state through entering, updating, leaving, refused changes and direct
 * deactivation, with attention to the substates that run before and after it. Systems log their
 * hooks in a journal, so the tests read order and repetition from it and check screens by their
 * visibility. Some tests clear the journal after the start so that only the later calls count.
 * Others keep the whole history and compare it from the first init onwards.
 */
#include "framework/states/game_state.h"

#include <gtest/gtest.h>

#include "framework/bootstrap/bootstrap.h"
#include "framework/support/framework_fixture.h"
#include "framework/ui/ui_manager.h"
#include "host/scene/node.h"

namespace framework_test {
namespace {

using GameStateTest = FrameworkTest;

// One screen for each of the keys 2, 101 and 102, so a test can tell from the visible ones which
// state or substate kept its screen.
std::vector<Json> SharedScreens() {
    return {Screen("GameplayScreen", "GameplayUIScreen", 2),
            Screen("BubbleScreen", "BubbleUIScreen", 101),
            Screen("ProgressScreen", "ProgressUIScreen", 102)};
}

// Gives the nodes that received one hook, in call order across the whole scene. This shows the
// order between systems, which the hooks of a single node cannot.
std::vector<std::string> NodesWith(const std::string& hook) {
    std::vector<std::string> nodes;
    for (const Call& call : Journal()) {
        if (call.hook == hook) {
            nodes.push_back(call.node);
        }
    }
    return nodes;
}

TEST_F(GameStateTest, SubstatesRunAroundTheStateAndOnlyTheEndOnesKeepTheirScreens) {
    Start(StartScene(Ordered({2}),
                     {Setuper("Gameplay", 2,
                              {{"useAdditionalStates", true},
                               {"additionalStatesInTheBegining", {101}},
                               {"additionalStatesInTheEnd", {102}}},
                              {System("Own", "TestSystemA")}),
                      Setuper("Bubbles", 101,
                              {{"useAdditionalScreens", true}, {"additionalScreens", {101}}},
                              {System("Begin", "TestSystemB")}),
                      Setuper("Progress", 102,
                              {{"useAdditionalScreens", true}, {"additionalScreens", {102}}},
                              {System("End", "TestSystemC")})},
                     SharedScreens()),
          3);
    EXPECT_EQ(NodesWith("init"), (std::vector<std::string>{"Begin", "Own", "End"}));
    // Three frames run, so the list may hold several rounds. Only the first three entries are
    // compared, which is one full round, and the size assertion keeps the iterator range valid.
    const std::vector<std::string> updates = NodesWith("update");
    ASSERT_GE(updates.size(), 3u);
    EXPECT_EQ(std::vector<std::string>(updates.begin(), updates.begin() + 3),
              (std::vector<std::string>{"Begin", "Own", "End"}));
    EXPECT_TRUE(Shown("GameplayScreen"));
    // Screen 101 belongs to the substate that comes before the state and does not outlast the
    // entry. Screen 102 belongs to the one that comes after, and stays.
    EXPECT_FALSE(Shown("BubbleScreen"));
    EXPECT_TRUE(Shown("ProgressScreen"));
}

TEST_F(GameStateTest, SwitchedOffListsHaveNoEffect) {
    // The lists are filled, but useAdditionalStates and useAdditionalScreens are not set, so
    // neither substate 102 nor screen 101 may take part.
    Start(StartScene(
        Ordered({2}),
        {Setuper("Gameplay", 2, {{"additionalStatesInTheEnd", {102}}, {"additionalScreens", {101}}},
                 {System("Own", "TestSystemA")}),
         Setuper("Progress", 102, {}, {System("End", "TestSystemC")})},
        SharedScreens()));
    EXPECT_EQ(NodesWith("init"), std::vector<std::string>{"Own"});
    EXPECT_TRUE(Shown("GameplayScreen"));
    EXPECT_FALSE(Shown("BubbleScreen"));
}

TEST_F(GameStateTest, ARestartingStateIsDisposedOnLeavingAndInitialisedOnReturn) {
    Start(StartScene(
        Ordered({1, 2}),
        {Setuper("Loading", 1, {{"isRestarting", true}, {"allowedTransitions", {2}}},
                 {System("R", "TestSystemA")}),
         Setuper("Gameplay", 2, {{"allowedTransitions", {1}}}, {System("N", "TestSystemB")})}));
    Ravlo::Bootstrap::Of(*engine).ChangeGameState(Ravlo::EGamestate::Loading);
    Ravlo::Bootstrap::Of(*engine).ChangeGameState(Ravlo::EGamestate::Gameplay);
    Ravlo::Bootstrap::Of(*engine).ChangeGameState(Ravlo::EGamestate::Loading);
    // The start enters Loading and leaves it for Gameplay, giving init and dispose. The three
    // changes then add init, dispose and init. Gameplay is entered twice as well, but it is not
    // restarting and keeps its single init.
    EXPECT_EQ(Hooks("R"), (std::vector<std::string>{"init", "dispose", "init", "dispose", "init"}));
    EXPECT_EQ(Hooks("N"), std::vector<std::string>{"init"});
}

TEST_F(GameStateTest, ARefusedChangeReopensScreensAndRestartsRestartingSubstates) {
    Start(StartScene(
              Ordered({2}),
              {Setuper("Gameplay", 2,
                       {{"allowedTransitions", Json::array()},
                        {"useAdditionalStates", true},
                        {"additionalStatesInTheEnd", {102}}},
                       {System("Own", "TestSystemA")}),
               Setuper("Progress", 102, {{"isRestarting", true}}, {System("Sub", "TestSystemB")})},
              SharedScreens()),
          2);
    // Closed by hand so that the screen seen later can only have been opened by the refused
    // change. The journal is cleared for the same reason: the init calls of the start must not
    // count.
    Ravlo::UIManager::Of(*engine).CloseScreen(Ravlo::EGamestate::Gameplay);
    Journal().clear();

    Ravlo::Bootstrap::Of(*engine).ChangeGameState(Ravlo::EGamestate::Loading);
    EXPECT_EQ(Ravlo::Bootstrap::Of(*engine).GetCurrentGamestate(), Ravlo::EGamestate::Gameplay);
    EXPECT_TRUE(Shown("GameplayScreen"));
    // The refused change activates the current state again. The restarting substate goes through
    // dispose and init, while the state's own system gets neither.
    EXPECT_EQ(Hooks("Sub"), (std::vector<std::string>{"dispose", "init"}));
    EXPECT_TRUE(Hooks("Own").empty());
    // The active update list is empty until the deferred restore refills it, so the state's own
    // system misses the next frame and is updated again in the one after.
    EXPECT_TRUE(Ravlo::Bootstrap::Of(*engine).currentState->UpdateSystems.empty());
    Frames(1);  // the deferred restore comes after this frame's dispatch
    EXPECT_TRUE(Hooks("Own").empty());
    Frames(1);
    EXPECT_FALSE(Hooks("Own").empty());
}

TEST_F(GameStateTest, ASharedSubstateIsInitialisedOnce) {
    // Substate 103 is listed by both states and so is entered twice during the start, yet it is
    // initialised once because it is not restarting.
    Start(StartScene(Ordered({1, 2}),
                     {Setuper("Loading", 1,
                              {{"allowedTransitions", {2}},
                               {"useAdditionalStates", true},
                               {"additionalStatesInTheEnd", {103}}}),
                      Setuper("Gameplay", 2,
                              {{"useAdditionalStates", true}, {"additionalStatesInTheEnd", {103}}}),
                      Setuper("Shared", 103, {}, {System("S", "TestSystemA")})}));
    EXPECT_EQ(Hooks("S"), std::vector<std::string>{"init"});
}

TEST_F(GameStateTest, DeactivationForARestartDisposesOwnSystemsRegardlessOfFlags) {
    Start(StartScene(
        Ordered({2}),
        {Setuper("Gameplay", 2,
                 {{"useAdditionalStates", true}, {"additionalStatesInTheEnd", {102}}},
                 {System("Own", "TestSystemA"), System("Init", "TestInitOnlySystem")}),
         Setuper("Progress", 102, {{"isRestarting", true}}, {System("Sub", "TestSystemB")})}));
    Journal().clear();
    const auto state = Ravlo::Bootstrap::Of(*engine).currentState;
    // With true, the state's own systems are disposed although Gameplay is not marked restarting,
    // and the restarting substate is left alone. "Init" is missing from the result because its
    // class has no dispose hook.
    state->Deactivate(true);
    EXPECT_EQ(NodesWith("dispose"), std::vector<std::string>{"Own"});
    // The flag stays set after this disposal, so it cannot be read as a sign that the systems are
    // still alive.
    EXPECT_TRUE(state->isInited);

    state->Deactivate(false);  // a change: only restarting states are disposed
    // The journal was not cleared in between: "Own" is the entry from the first call, and only
    // "Sub" was added by the second.
    EXPECT_EQ(NodesWith("dispose"), (std::vector<std::string>{"Own", "Sub"}));
}

TEST_F(GameStateTest, CallbackListsFollowTheInterfacesInChildOrder) {
    Start(StartScene(Ordered({2}), {Setuper("Gameplay", 2, {},
                                            {System("Init", "TestInitOnlySystem"),
                                             System("All", "TestSystemA")})}));
    const auto& state = *Ravlo::Bootstrap::Of(*engine).currentState;
    // Both systems are counted here and in the init list, while the init-only one is absent from
    // the update, fixed-update and dispose lists. The setuped lists are the ones to count, since
    // UpdateSystems can be empty for a while after a refused change.
    EXPECT_EQ(state.Systems.size(), 2u);
    EXPECT_EQ(state.InitingSystem.size(), 2u);
    EXPECT_EQ(state.setupedUpdateSystems.size(), 1u);
    EXPECT_EQ(state.setupedFixedUpdateSystem.size(), 1u);
    EXPECT_EQ(state.DisposingSystem.size(), 1u);
    EXPECT_EQ(NodesWith("init"), (std::vector<std::string>{"Init", "All"}));
}

}  // namespace
}  // namespace framework_test
