/*
 * Fills pools with copies of a small template and follows each copy between the idle pool and the
 * set of taken ones, reading both from the pooling system's dictionaries. Pools are made either by
 * calling InitPool after the start or by the installer, which reads asset files during the start.
 * Timed returns are checked by running frames until the game clock passes a chosen moment. The
 * tests also cover what Clear and a scene load leave in place, and how a faulty asset file stops
 * the start.
 */
#include "framework/pooling/pooling_system.h"

#include <gtest/gtest.h>

#include <set>

#include "framework/pooling/pool_installer.h"
#include "framework/support/framework_fixture.h"
#include "framework/utilities/collision_listener.h"
#include "host/scene/node.h"
#include "host/scene/scene.h"

namespace framework_test {
namespace {

using Ravlo::Pooling::PoolingSystem;

class PoolingSystemTest : public FrameworkTest {
protected:
    void SetUp() override {
        FrameworkTest::SetUp();
        // The template has to be registered before the scene loads, because pool files read during
        // the start already make copies of it.
        beforeLoad = [](host::Engine& engine) {
            engine.Templates().Add(
                "TestCoin",
                {{"name", "TestCoin"}, {"components", {{{"class", "CollisionListener"}}}}});
        };
    }
    void StartWithPooling(Json installer = Json::object()) {
        Json scene =
            StartScene({{"useArray", true}, {"getFromScene", true}, {"gameStatesOrder", {2}}},
                       {Setuper("Gameplay", 2, {})});
        // These positions lead to the pool installer inside the scene that StartScene builds. If
        // StartScene changes the order of its nodes, children or components, the fields land on
        // something else.
        scene["nodes"][1]["children"][2]["components"][0]["fields"] = std::move(installer);
        Start(scene);
    }
    host::TemplateRef Coin() const {
        return host::TemplateRef(engine->Templates().Get("TestCoin"));
    }
    // The pools of this test's engine.
    PoolingSystem& Pools() const { return PoolingSystem::Of(*engine); }
    // Indexing adds an empty entry when the key is absent, so a check that a pool is gone has to
    // use count() or empty() before calling these helpers.
    std::size_t Idle() const { return Pools().poolDictionary["TestCoin"].size(); }
    std::size_t Taken() const { return Pools().busyDictionary["TestCoin"].size(); }
    // Runs frames until the game clock reaches the time.
    void RunUntil(double time) {
        // The small tolerance absorbs rounding in the summed frame times; a clock a hair short of
        // the target would otherwise run one frame more.
        while (engine->Time().frameTime + 1e-9 < time) {
            Frames(1);
        }
    }
};

TEST_F(PoolingSystemTest, ADefaultPoolHoldsSixteenIdleCopiesAndGrowsInsteadOfRunningDry) {
    StartWithPooling();
    // A count of 0 asks for the default size, which the checks below show to be 16. The last 0
    // gives no pool time, so nothing goes back by itself.
    Pools().InitPool(engine->GetScene(), Coin(), 0, false, 0);
    host::Node* group = engine->GetScene().FindByPath("[POOL] TestCoin group");
    ASSERT_NE(group, nullptr);
    EXPECT_EQ(Idle(), 16u);
    EXPECT_EQ(group->ChildCount(), 16u);
    EXPECT_FALSE(group->Child(0)->ActiveSelf());

    std::set<host::Node*> taken;
    // One take more than the pool holds. The set drops duplicates, so its size of 17 proves that
    // no copy was handed out twice.
    for (int i = 0; i < 17; ++i) {
        host::Node* copy = Pools().GetObject(Coin());
        ASSERT_NE(copy, nullptr);
        EXPECT_EQ(copy->Name(), "TestCoin");
        EXPECT_TRUE(copy->ActiveSelf());
        EXPECT_EQ(copy->Parent(), nullptr);
        taken.insert(copy);
    }
    EXPECT_EQ(taken.size(), 17u);
    EXPECT_EQ(Idle(), 0u);
    EXPECT_EQ(Taken(), 17u);

    // The copy added by growth is kept too: 17 come back although the pool began with 16.
    Pools().PoolEverything(Coin());
    EXPECT_EQ(Idle(), 17u);
    EXPECT_EQ(Taken(), 0u);
    EXPECT_FALSE(Pools().Pool(**taken.begin()));  // not out any more
}

TEST_F(PoolingSystemTest, ATakenCopyGoesBackByItselfAfterThePoolTimeOfItsOwnTake) {
    StartWithPooling();
    // With a single copy in the pool, a later take has to return the same node, which is what lets
    // an old timer meet a new take.
    Pools().InitPool(engine->GetScene(), Coin(), 1, false, 2.0f);
    const double start = engine->Time().frameTime;
    host::Node* copy = Pools().GetObject(Coin());
    RunUntil(start + 1.9);
    EXPECT_EQ(Taken(), 1u);
    RunUntil(start + 2.05);
    EXPECT_EQ(Taken(), 0u);
    EXPECT_FALSE(copy->ActiveSelf());

    // Given back by hand and taken again: the first take's timer leaves the new take alone.
    const double second = engine->Time().frameTime;
    EXPECT_EQ(Pools().GetObject(Coin()), copy);
    RunUntil(second + 0.5);
    EXPECT_TRUE(Pools().Pool(*copy));
    RunUntil(second + 1.0);
    EXPECT_EQ(Pools().GetObject(Coin()), copy);
    // Counted from the second take, its timer ends at 2.0. The copy went back at 0.5 and out again
    // at 1.0, so the new take ends at 3.0. It must still be out at 2.1 and be back by 3.1.
    RunUntil(second + 2.1);
    EXPECT_EQ(Taken(), 1u);
    RunUntil(second + 3.1);
    EXPECT_EQ(Taken(), 0u);
}

TEST_F(PoolingSystemTest, ClearKeepsPersistentPoolsWholeAndDropsSceneBoundOnes) {
    StartWithPooling();
    host::Engine& e = *engine;
    e.Templates().Add("TestGem", {{"name", "TestGem"}});
    const host::TemplateRef gem(e.Templates().Get("TestGem"));
    Pools().InitPool(e.GetScene(), Coin(), 2, true, 0);
    Pools().InitPool(e.GetScene(), gem, 2, false, 0);
    // One copy of each pool is out when Clear runs. The coin must return to make its pool whole
    // again, while the gem's pool disappears with its data.
    Pools().GetObject(Coin());
    Pools().GetObject(gem);

    Pools().Clear();
    EXPECT_EQ(Idle(), 2u);
    EXPECT_TRUE(Pools().busyDictionary.empty());
    EXPECT_EQ(Pools().dataDictionary.count("TestGem"), 0u);
    EXPECT_EQ(Pools().poolDictionary.count("TestGem"), 0u);

    // The persistent group has to outlive a scene load with both children. The dropped pool can
    // then be set up afresh, even with another size.
    e.LoadSceneFile(e.ScenePath(0).value());
    ASSERT_NE(e.GetScene().FindByPath("[POOL] TestCoin group"), nullptr);
    EXPECT_EQ(e.GetScene().FindByPath("[POOL] TestCoin group")->ChildCount(), 2u);
    EXPECT_NE(Pools().GetObject(Coin()), nullptr);
    Pools().InitPool(e.GetScene(), gem, 3, false, 0);
    EXPECT_EQ(Pools().poolDictionary["TestGem"].size(), 3u);
}

TEST_F(PoolingSystemTest, TheInstallerLoadsPoolAssetsAndCopiesCarryTheirCachedComponents) {
    StartWithPooling({{"usePooling", true}, {"loadingPath", "scenes/framework_test/pools"}});
    ASSERT_FALSE(engine->Failure());
    // No InitPool call comes before this, so the three copies stem from the files under
    // loadingPath.
    EXPECT_EQ(Idle(), 3u);
    host::Node* copy = Pools().GetObject(Coin());
    ASSERT_NE(copy, nullptr);
    Ravlo::CollisionListener* listener = nullptr;
    // The type of the pointer passed in selects the component, and the cached one must be the very
    // component the node holds.
    EXPECT_TRUE(Pools().GetComponent(*copy, listener));
    EXPECT_EQ(listener, copy->GetComponent<Ravlo::CollisionListener>());
}

TEST_F(PoolingSystemTest, PoolingOffOrABadAssetFile) {
    // The same faulty folder is used in both halves. With pooling off it causes no failure and
    // creates no pool; with pooling on, the failure names the file and the key.
    StartWithPooling({{"usePooling", false}, {"loadingPath", "scenes/framework_test/bad_pools"}});
    EXPECT_FALSE(engine->Failure());
    EXPECT_TRUE(Pools().dataDictionary.empty());

    TearDown();
    SetUp();
    StartWithPooling({{"usePooling", true}, {"loadingPath", "scenes/framework_test/bad_pools"}});
    ASSERT_TRUE(engine->Failure());
    EXPECT_NE(engine->Failure()->find("wrong_capacity.json"), std::string::npos);
    EXPECT_NE(engine->Failure()->find("capacity"), std::string::npos) << *engine->Failure();
}

}  // namespace
}  // namespace framework_test
