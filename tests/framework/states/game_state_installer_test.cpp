/*
 * Builds small scenes from JSON, starts them, and checks which states and systems the installer
 * registers and in which order the states are entered. The evidence comes from the bootstrap's
 * lists and from a journal in which the test systems log their hooks by node name. States are
 * either found in the scene or listed by path, and their systems come from the children of each
 * setuper. For a faulty configuration the tests expect a failure message, empty lists and a silent
 * journal.
 */
#include "framework/states/game_state_installer.h"

#include <gtest/gtest.h>

#include "framework/bootstrap/bootstrap.h"
#include "framework/support/framework_fixture.h"

namespace framework_test {
namespace {

using GameStateInstallerTest = FrameworkTest;

TEST_F(GameStateInstallerTest, StartOrderEntersEachStateUnderTheTransitionListOfTheOneLeft) {
    struct Case {
        const char* name;
        // The transition list of state 1, the first in the start order; it alone decides whether
        // 101 is entered.
        Json firstAllows;
        std::vector<std::string> inits;
    };
    // In the first case 1 allows 101 and 101 allows 2, so all three states are entered and
    // initialised in turn.
    const Case cases[] = {
        {"allowed", {101}, {"X", "Y", "Z"}},
        // 1 -> 101 is refused: 1 is activated again (no second init), then 1 -> 2 is allowed.
        {"refused", {2}, {"X", "Z"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TearDown();
        SetUp();
        Start(StartScene(
            Ordered({1, 101, 2}),
            {Setuper("One", 1, {{"allowedTransitions", c.firstAllows}},
                     {System("X", "TestSystemA")}),
             Setuper("Two", 101, {{"allowedTransitions", {2}}}, {System("Y", "TestSystemB")}),
             Setuper("Three", 2, {}, {System("Z", "TestSystemC")})}));
        std::vector<std::string> inits;
        // Keeps the init calls of all nodes in the order they were made, so the list shows both
        // which states were entered and when.
        for (const Call& call : Journal()) {
            if (call.hook == "init") {
                inits.push_back(call.node);
            }
        }
        EXPECT_EQ(inits, c.inits);
        // Both cases end in state 2, whether or not 101 was entered. The walk through the start
        // order leaves the last state at its zero value.
        EXPECT_EQ(Ravlo::Bootstrap::Of(*engine).GetCurrentGamestate(), Ravlo::EGamestate::Gameplay);
        EXPECT_EQ(Ravlo::Bootstrap::Of(*engine).GetLastGamestate(), Ravlo::EGamestate{});
    }
}

TEST_F(GameStateInstallerTest, OnlyDirectChildrenWithTheirOwnFlagSetGiveSystems) {
    // A system one level too deep: its parent is a child of the setuper, but the system itself is
    // a grandchild.
    Json deep = {{"name", "Group"}, {"children", {System("Deep", "TestSystemC")}}};
    // A node with two system components, of which only the one listed first may be registered.
    Json twoSystems = System("Both", "TestSystemD");
    twoSystems["components"].push_back({{"class", "TestInitOnlySystem"}});
    Start(StartScene(Ordered({2}),
                     {Setuper("Gameplay", 2, {},
                              {System("On", "TestSystemA"), System("Off", "TestSystemB", false),
                               deep, twoSystems})}));
    // Of four children only "On" and "Both" count: "Off" has its flag cleared and "Group" carries
    // no system itself. The assertion also guards the two indexed reads below, which fix the
    // registration order to child order.
    ASSERT_EQ(Ravlo::Bootstrap::Of(*engine).systems.size(), 2u);
    EXPECT_EQ(Ravlo::Bootstrap::Of(*engine).systems[0].first,
              std::type_index(typeid(LoggedSystem<1>)));
    EXPECT_EQ(Ravlo::Bootstrap::Of(*engine).systems[1].first,
              std::type_index(typeid(LoggedSystem<4>)));
    EXPECT_EQ(Hooks("On"), std::vector<std::string>{"init"});
    EXPECT_EQ(Hooks("Both"), std::vector<std::string>{"init"});  // the first component only
    EXPECT_TRUE(Hooks("Off").empty());
    EXPECT_TRUE(Hooks("Deep").empty());
    // Left out of the registry, they receive nothing either.
    EXPECT_EQ(At<LoggedSystem<2>>("Gameplay/Off")->Held().game, nullptr);
    EXPECT_EQ(At<LoggedSystem<3>>("Group/Deep")->Held().game, nullptr);
}

TEST_F(GameStateInstallerTest, ListedSetupersAreUsedWhenNotTakenFromTheScene) {
    // With both flags off, the start state comes from firstGameState and the states come from the
    // listed paths. The scene also holds a Loading state, but nothing lists it, so it is not
    // registered and its system stays silent.
    Start(StartScene({{"useArray", false},
                      {"getFromScene", false},
                      {"firstGameState", 2},
                      {"gameStateSetupers", {"States/Gameplay"}}},
                     {{{"name", "States"},
                       {"children",
                        {Setuper("Loading", 1, {}, {System("A", "TestSystemA")}),
                         Setuper("Gameplay", 2, {}, {System("B", "TestSystemB")})}}}}));
    EXPECT_EQ(Ravlo::Bootstrap::Of(*engine).gameStates.size(), 1u);
    EXPECT_EQ(Hooks("B"), std::vector<std::string>{"init"});
    EXPECT_TRUE(Hooks("A").empty());
}

TEST_F(GameStateInstallerTest, ConfigurationFaultsStopStartUpNamingTheKey) {
    struct Case {
        const char* name;
        Json installer;
        std::vector<Json> nodes;
        // A fragment that the failure text must contain, chosen to name the offending key, class
        // or tag.
        std::string message;
    };
    // Each entry breaks one rule and is otherwise a working set-up. In the first, the class
    // repeats across two different states, so uniqueness holds for the whole registry and not per
    // state. In the three that follow a missing state, a key appears in a list or as the first
    // state while no setuper bears it: 105, 104 and 1.
    const Case cases[] = {
        {"system class twice",
         Ordered({1, 2}),
         {Setuper("Loading", 1, {{"allowedTransitions", {2}}}, {System("A", "TestSystemA")}),
          Setuper("Gameplay", 2, {}, {System("A2", "TestSystemA")})},
         "two systems of class 'TestSystemA'"},
        {"state key twice",
         Ordered({2}),
         {Setuper("Gameplay", 2, {}), Setuper("Again", 2, {})},
         "state 2 (Gameplay) is named twice"},
        {"substate without a state",
         Ordered({2}),
         {Setuper("Gameplay", 2,
                  {{"useAdditionalStates", true}, {"additionalStatesInTheEnd", {105}}})},
         "names substate 105 (AssistantShared)"},
        {"start-order entry without a state",
         Ordered({2, 104}),
         {Setuper("Gameplay", 2, {})},
         "names state 104 (UpgradeShared)"},
        {"first state without a state",
         {{"useArray", false}, {"getFromScene", true}, {"firstGameState", 1}},
         {Setuper("Gameplay", 2, {})},
         "names state 1 (Loading)"},
        {"empty order list", Ordered(Json::array()), {Setuper("Gameplay", 2, {})}, "is empty"},
        // A misspelt station tag would leave its system idle without a word.
        {"filtered tag no node bears",
         Ordered({2}),
         {Setuper("Gameplay", 2, {},
                  {System("Zones", "TestTaggedSystem", true, {{"zoneTag", "Plaec"}})}),
          {{"name", "Source"}, {"tag", "Place"}}},
         "'Gameplay/Zones': TestTaggedSystem.zoneTag filters on tag 'Plaec', which no node"},
        {"filtered tag not set",
         Ordered({2}),
         {Setuper("Gameplay", 2, {}, {System("Zones", "TestTaggedSystem")}),
          {{"name", "Source"}, {"tag", "Place"}}},
         "TestTaggedSystem.zoneTag names no tag"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TearDown();
        SetUp();
        // Several frames are run after the failure, so the empty journal below also shows that no
        // update reached a system later on.
        Start(StartScene(c.installer, c.nodes), 3);
        ASSERT_TRUE(engine->Failure());
        EXPECT_NE(engine->Failure()->find(c.message), std::string::npos) << *engine->Failure();
        // A failed start leaves nothing half registered, even when the fault lies in a system's
        // tag and the states themselves are sound.
        EXPECT_TRUE(Ravlo::Bootstrap::Of(*engine).gameStates.empty());
        EXPECT_TRUE(Ravlo::Bootstrap::Of(*engine).systems.empty());
        EXPECT_EQ(Ravlo::Bootstrap::Of(*engine).currentState, nullptr);
        EXPECT_TRUE(Journal().empty());
    }
}

TEST_F(GameStateInstallerTest, AFilteredTagBorneByAnInactiveNodeIsEnough) {
    // Stations of a hall not yet bought are inactive, yet their tags are the scene's.
    Start(StartScene(Ordered({2}),
                     {Setuper("Gameplay", 2, {},
                              {System("Zones", "TestTaggedSystem", true, {{"zoneTag", "Place"}})}),
                      {{"name", "Hall"},
                       {"active", false},
                       {"children", {{{"name", "Source"}, {"tag", "Place"}}}}}}));
    // The tag filter passes here although the node bearing "Place" sits under an inactive parent.
    // A misspelt tag, as in the test above, still stops the start.
    EXPECT_FALSE(engine->Failure());
    EXPECT_EQ(Hooks("Zones"), std::vector<std::string>{"init"});
}

}  // namespace
}  // namespace framework_test
