/*
 * Starts small scenes built from JSON and checks the order in which the bootstrap raises events,
 * fills fields, initialises, updates and disposes systems. The test systems write each hook they
 * receive to a journal, which Hooks reads by system and FirstFrame by frame number; a test clears
 * it to look only at what follows. PreStartProbe sits in the scene as an ordinary component and
 * listens to the start-up events. The later tests go on to change requests, system lookup, restart
 * into another scene and quitting.
 */
#include "framework/bootstrap/bootstrap.h"

#include <gtest/gtest.h>

#include <typeinfo>

#include "framework/pooling/pooling_system.h"
#include "framework/support/framework_fixture.h"
#include "host/app/engine.h"
#include "host/signals/signal_hub.h"
#include "host/store/key_value_store.h"

namespace framework_test {
namespace {

// Notes what itemsToInject holds when the pre-start event is raised, and whether the
// game-start event came after every pre-start listener.
class PreStartProbe : public host::Component {
public:
    int StartOrder() const override { return 100; }
    void Start() override {
        Ravlo::BootstrapContext& game = Ravlo::Bootstrap::Of(GetEngine());
        // The list is read when the event fires, not when the listener is added, so the probe sees
        // what had been put in by then. typeid of the dereferenced item gives the class of the
        // object itself, not of the base it is held by.
        game.OnGamePreStartEvent.AddListener([this, held = &game] {
            for (const auto& item : held->itemsToInject) {
                atPreStart.push_back(typeid(*item).name());
            }
        });
        game.OnGameStartEvent.AddListener([this] { preStartsBeforeStart = !atPreStart.empty(); });
    }
    std::vector<std::string> atPreStart;
    bool preStartsBeforeStart = false;
};

// A signal type of the test's own, so no other code sends it or listens to it and the counts are
// exact.
struct PingSignal : host::Signal<int> {};

// State 1 may pass to state 2, while state 2 has an empty transition list, so any change asked for
// in Gameplay is refused. The flag sets isRestarting on Gameplay, which decides whether such a
// request runs the state again.
Json TwoStates(bool gameplayRestarting = false) {
    return StartScene(
        {{"useArray", true}, {"getFromScene", true}, {"gameStatesOrder", {1, 2}}},
        {{{"name", "Probe"}, {"components", {{{"class", "TestPreStartProbe"}}}}},
         Setuper("Loading", 1, {{"allowedTransitions", {2}}}, {System("A", "TestSystemA")}),
         Setuper("Gameplay", 2,
                 {{"isRestarting", gameplayRestarting}, {"allowedTransitions", Json::array()}},
                 {System("B", "TestSystemB")})});
}

using BootstrapTest = FrameworkTest;

TEST_F(BootstrapTest, PreStartSeesPlayerDataConfigAndGameDataAndFillsFieldsBeforeInit) {
    Start(TwoStates());
    auto* probe = At<PreStartProbe>("Probe");
    ASSERT_NE(probe, nullptr);
    EXPECT_EQ(probe->atPreStart, (std::vector<std::string>{typeid(Ravlo::PlayerData).name(),
                                                           typeid(Ravlo::GameConfig).name(),
                                                           typeid(Ravlo::GameData).name()}));
    EXPECT_TRUE(probe->preStartsBeforeStart);

    auto* b = At<LoggedSystem<2>>("Gameplay/B");
    ASSERT_NE(b, nullptr);
    const auto& items = Ravlo::Bootstrap::Of(*engine).itemsToInject;
    ASSERT_EQ(items.size(), 3u);
    // Pointers are compared: the system must have held the very objects of the list, not equal
    // copies, at the time its init ran.
    EXPECT_EQ(b->atInit.player, items[0]);
    EXPECT_EQ(b->atInit.config, items[1]);
    EXPECT_EQ(b->atInit.game, items[2]);
    EXPECT_FALSE(engine->Failure());
}

TEST_F(BootstrapTest, SystemsAreInitialisedInTheFirstFrameAndUpdatedOnlyFromTheNext) {
    Start(TwoStates(), 4);
    // Loading was entered and left within the first frame: initialised, never updated.
    EXPECT_EQ(Hooks("A"), (std::vector<std::string>{"init"}));
    EXPECT_EQ(FirstFrame("B", "init"), 1);
    EXPECT_EQ(FirstFrame("B", "update"), 2);
    // A fixed step need not fall in every frame, so only the earliest possible frame is checked
    // here.
    EXPECT_GE(FirstFrame("B", "fixed"), 2);
    EXPECT_EQ(Ravlo::Bootstrap::Of(*engine).GetCurrentGamestate(), Ravlo::EGamestate::Gameplay);
}

TEST_F(BootstrapTest, ChangeRequestRecordsTheCurrentStateAndRerunsItsActivation) {
    Start(TwoStates(/*gameplayRestarting=*/true), 2);
    EXPECT_EQ(Ravlo::Bootstrap::Of(*engine).GetLastGamestate(), Ravlo::EGamestate{});
    Journal().clear();

    Ravlo::Bootstrap::Of(*engine).ChangeGameState(
        Ravlo::EGamestate::Gameplay);  // refused: empty list
    // Even a refused request records the current state as the last one. As Gameplay is marked
    // isRestarting, its system is disposed and initialised again within the call.
    EXPECT_EQ(Ravlo::Bootstrap::Of(*engine).GetLastGamestate(), Ravlo::EGamestate::Gameplay);
    EXPECT_EQ(Hooks("B"), (std::vector<std::string>{"dispose", "init"}));
    // As at start-up, a system that has just been initialised is not updated at once: the list is
    // empty after the call and holds B again after two frames.
    EXPECT_TRUE(Ravlo::Bootstrap::Of(*engine).currentState->UpdateSystems.empty());
    Frames(2);
    EXPECT_EQ(Ravlo::Bootstrap::Of(*engine).currentState->UpdateSystems.size(), 1u);
}

TEST_F(BootstrapTest, GetSystemFindsTheExactClassAndNamesAMissingOne) {
    Start(TwoStates());
    EXPECT_EQ(Ravlo::Bootstrap::Of(*engine).GetSystem<LoggedSystem<2>>(),
              At<LoggedSystem<2>>("Gameplay/B"));
    EXPECT_FALSE(engine->Failure());
    // The scene has no LoggedSystem<3>. The engine had no failure just before, so the one found
    // next comes from this lookup.
    EXPECT_EQ(Ravlo::Bootstrap::Of(*engine).GetSystem<LoggedSystem<3>>(), nullptr);
    ASSERT_TRUE(engine->Failure());
    EXPECT_NE(engine->Failure()->find("LoggedSystem<3>"), std::string::npos) << *engine->Failure();
}

TEST_F(BootstrapTest, RestartDisposesSavesDropsOldListenersAndInjectsTheNewestObjects) {
    const Json second =
        StartScene({{"useArray", true}, {"getFromScene", true}, {"gameStatesOrder", {2}}},
                   {Setuper("Gameplay", 2, {}, {System("C", "TestSystemC")})});
    StartScenes({TwoStates(), second}, 2);
    int oldPings = 0;
    // The test never removes this listener; the restart has to, or the ping sent afterwards would
    // raise oldPings too.
    engine->Signals().Get<PingSignal>().AddListener([&](int) { ++oldPings; });
    host::TemplateRef item(
        std::make_shared<host::Template>(host::Template{"Item", "<test>", {{"name", "Item"}}}));
    Ravlo::Pooling::PoolingSystem::Of(*engine).InitPool(engine->GetScene(), item, 2, false, 0);
    Journal().clear();

    // The argument is an index into the scene list counted from 0, so 1 loads the second scene.
    // Disposal, the save and the emptying of the pools are done when the call returns; the scene
    // itself changes in the next frames. A is disposed too, although its state was left long
    // before.
    Ravlo::Bootstrap::Of(*engine).GameRestart(1);
    EXPECT_EQ(Hooks("A"), (std::vector<std::string>{"dispose"}));
    EXPECT_EQ(Hooks("B"), (std::vector<std::string>{"dispose"}));
    EXPECT_TRUE(engine->Store().HasKey("saveKey"));
    EXPECT_TRUE(Ravlo::Pooling::PoolingSystem::Of(*engine).dataDictionary.empty());
    Frames(2);  // the load at the end of the first, the new start-up in the second

    EXPECT_EQ(FirstFrame("C", "init"), engine->FrameCount());
    int newPings = 0;
    engine->Signals().Get<PingSignal>().AddListener([&](int) { ++newPings; });
    engine->Signals().Get<PingSignal>().Dispatch(1);
    EXPECT_EQ(oldPings, 0);
    EXPECT_EQ(newPings, 1);
    EXPECT_EQ(Ravlo::Bootstrap::Of(*engine).OnSaveEvent.ListenerCount(), 1u);

    const auto& items = Ravlo::Bootstrap::Of(*engine).itemsToInject;
    // The restart adds to this list instead of clearing it: entries 0 to 2 are from the first
    // start and 3 to 5 from the second. Injection therefore has to pick the newest object of each
    // type.
    ASSERT_EQ(items.size(), 6u);
    auto* c = At<LoggedSystem<3>>("Gameplay/C");
    ASSERT_NE(c, nullptr);
    EXPECT_EQ(c->atInit.player, items[3]);
    EXPECT_EQ(c->atInit.config, items[4]);
    EXPECT_EQ(c->atInit.game, items[5]);
    EXPECT_EQ(Ravlo::Bootstrap::Of(*engine).systems.size(), 1u);
    EXPECT_FALSE(engine->Failure());
}

TEST_F(BootstrapTest, RunningAndQuittingWriteNoSaveRecord) {
    Start(TwoStates(), 30);
    // The path is taken while the engine is alive, since the store goes away with it.
    const auto file = engine->Store().FileFor("saveKey");
    engine.reset();
    EXPECT_FALSE(std::filesystem::exists(file));
}

}  // namespace
}  // namespace framework_test

// The scene JSON in TwoStates refers to the probe by this string, so the two must stay the same.
LAPIDARY_REGISTER_COMPONENT(framework_test::PreStartProbe, "TestPreStartProbe")
