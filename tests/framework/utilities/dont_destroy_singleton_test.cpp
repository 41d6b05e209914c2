/*
 * Loads two identical scenes in turn to compare a singleton that outlives its scene with one that
 * does not. Each scene holds one keeper and two components of a plain singleton, so the test
 * covers both a duplicate within a scene and a duplicate arriving with the next.
 */
#include "framework/utilities/dont_destroy_singleton.h"

#include <gtest/gtest.h>

#include "framework/support/framework_fixture.h"
#include "framework/utilities/singleton.h"
#include "host/scene/field_codec.h"
#include "host/scene/scene.h"

namespace framework_test {

class TestKeeper : public Ravlo::DontDestroySingleton<TestKeeper> {};
class TestFirst : public Ravlo::Singleton<TestFirst> {};

namespace {

using SingletonTest = FrameworkTest;

Json KeeperScene() {
    return {{"nodes",
             {{{"name", "Keeper"}, {"components", {{{"class", "TestKeeper"}}}}},
              {{"name", "First"}, {"components", {{{"class", "TestFirst"}}}}},
              {{"name", "Second"}, {"components", {{{"class", "TestFirst"}}}}}}}};
}

TEST_F(SingletonTest, TheFirstKeeperSurvivesAndALaterOneRemovesItsOwnNode) {
    StartScenes({KeeperScene(), KeeperScene()});
    TestKeeper* first = TestKeeper::Instance(*engine);
    ASSERT_NE(first, nullptr);
    // First and Second compete in the same scene; the one listed earlier is the instance.
    EXPECT_EQ(TestFirst::Instance(*engine), At<TestFirst>("First"));

    engine->LoadSceneFile(engine->ScenePath(1).value());
    Frames(1);
    EXPECT_EQ(TestKeeper::Instance(*engine), first);
    int keepers = 0;
    // The comparison adds 1 for each match, so 2 would mean the second scene's Keeper node stayed.
    engine->GetScene().ForEachNode([&](host::Node& node) { keepers += node.Name() == "Keeper"; });
    EXPECT_EQ(keepers, 1);
    // The plain singleton went with its scene; the new scene's first one took its place.
    EXPECT_EQ(TestFirst::Instance(*engine), At<TestFirst>("First"));
}

}  // namespace
}  // namespace framework_test

LAPIDARY_REGISTER_COMPONENT(framework_test::TestKeeper, "TestKeeper")
LAPIDARY_REGISTER_COMPONENT(framework_test::TestFirst, "TestFirst")
