#include <gtest/gtest.h>

#include "host/navigation/nav_crowd.h"
#include "host/navigation/nav_mesh.h"
#include "host/navigation_scene/nav_agent.h"
#include "host/navigation_scene/navigation_module.h"
#include "host/scene/scene.h"
#include "host/scene/scene_loader.h"
#include "support/test_engine.h"

namespace {

int Count(const std::string& text, const std::string& part) {
    int count = 0;
    for (std::size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + 1)) {
        ++count;
    }
    return count;
}

// The scene sets the crowd's limit; walkers beyond it are refused with one warning that names
// the setting, not dropped without a word.
TEST(NavigationModuleTest, AFullCrowdWarnsOnceNamingItsSetting) {
    auto engine = testing_support::MakeEngine("navigation-module");
    const char* scene = R"({"nodes": [
        {"name": "Floor", "components": [{"class": "WalkableSurface"}]},
        {"name": "Limits", "components": [{"class": "CrowdSettings", "fields": {"maxAgents": 2}}]},
        {"name": "A", "position": [-2, 0, 0], "components": [{"class": "NavAgent"}]},
        {"name": "B", "position": [0, 0, 0], "components": [{"class": "NavAgent"}]},
        {"name": "C", "position": [2, 0, 0], "components": [{"class": "NavAgent"}]},
        {"name": "D", "position": [2, 0, 2], "components": [{"class": "NavAgent"}]}
    ]})";
    testing::internal::CaptureStderr();
    host::SceneLoader::LoadJson(engine->GetScene(), engine->Templates(), host::Json::parse(scene),
                                "crowd.json");
    const std::string warnings = testing::internal::GetCapturedStderr();

    EXPECT_EQ(engine->Navigation().Crowd().AgentCount(), 2);
    EXPECT_EQ(Count(warnings, "crowd is full"), 1) << warnings;
    EXPECT_EQ(Count(warnings, "maxAgents of CrowdSettings on 'Limits'"), 1) << warnings;
    EXPECT_EQ(Count(warnings, "'C'"), 1) << warnings;
    EXPECT_LT(engine->GetScene().FindByPath("D")->GetComponent<host::NavAgent>()->agentId, 0);
}

// Rebuilding from the inputs the mesh was built from reuses it; any change to what is carved
// or walked on builds anew.
TEST(NavigationModuleTest, AnUnchangedMeshIsReusedAndAChangedOneRebuilt) {
    auto engine = testing_support::MakeEngine("navigation-reuse");
    host::SceneLoader::LoadJson(engine->GetScene(), engine->Templates(),
                                host::Json::parse(R"({"nodes": [
        {"name": "Floor", "components": [{"class": "WalkableSurface"}]},
        {"name": "Crate", "position": [2, 0, 2], "components": [{"class": "BoxCollider"}]}
    ]})"),
                                "reuse.json");
    host::NavigationModule& navigation = engine->Navigation();
    ASSERT_TRUE(navigation.Rebuild());
    const int built = navigation.BuildCount();
    ASSERT_TRUE(navigation.Rebuild());
    EXPECT_EQ(navigation.BuildCount(), built);
    EXPECT_FALSE(navigation.Mesh().IsOnMesh({2, 0, 2}));

    engine->GetScene().FindByPath("Crate")->SetPosition({-2, 0, -2});
    ASSERT_TRUE(navigation.Rebuild());
    EXPECT_EQ(navigation.BuildCount(), built + 1);
    EXPECT_TRUE(navigation.Mesh().IsOnMesh({2, 0, 2}));
    EXPECT_FALSE(navigation.Mesh().IsOnMesh({-2, 0, -2}));
}

}  // namespace
