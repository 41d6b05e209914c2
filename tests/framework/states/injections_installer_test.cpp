/*
 * Checks how injection fills the shared-object fields of a probe system, both through a full
 * engine start and through direct calls. A scene whose injections installer carries extra assets
 * is started, and the probe's fields are compared with the bootstrap's item list. Later calls hand
 * the same probe an empty list and then a single asset, which shows that a field changes when a
 * fitting object arrives and stays as it was otherwise.
 */
#include "framework/states/injections_installer.h"

#include <gtest/gtest.h>

#include "framework/bootstrap/bootstrap.h"
#include "framework/support/framework_fixture.h"

namespace framework_test {
namespace {

using InjectionsInstallerTest = FrameworkTest;

Json ProbeScene(Json additionalInjections) {
    Json scene = StartScene({{"useArray", true}, {"getFromScene", true}, {"gameStatesOrder", {2}}},
                            {Setuper("Gameplay", 2, {}, {System("Probe", "TestProbeSystem")})});
    // These indexes follow StartScene's layout: node 1 is Installers and its child 3 is
    // InjectionsInstaller, so reordering either list there breaks this line.
    scene["nodes"][1]["children"][3]["components"][0]["fields"]["additionalInjections"] =
        std::move(additionalInjections);
    return scene;
}

TEST_F(InjectionsInstallerTest, EveryFittingFieldTakesTheLastFittingObject) {
    // Both TestSettings fit the settings field, so the later one, with value 2, must win over
    // value 1.
    Start(ProbeScene({{{"class", "TestSettings"}, {"fields", {{"value", 1}}}},
                      {{"class", "TestSettings"}, {"fields", {{"value", 2}}}},
                      {{"class", "TestOtherSettings"}}}));
    auto* probe = At<ProbeSystem>("Gameplay/Probe");
    ASSERT_NE(probe, nullptr);
    const auto& items = Ravlo::Bootstrap::Of(*engine).itemsToInject;
    ASSERT_EQ(items.size(), 3u);
    EXPECT_EQ(probe->Held().player, items[0]);
    EXPECT_EQ(probe->Held().config, items[1]);
    EXPECT_EQ(probe->Held().game, items[2]);
    EXPECT_EQ(probe->extraGame, items[2]);  // any field of the class's type
    ASSERT_NE(probe->settings, nullptr);
    EXPECT_EQ(probe->settings->value, 2);
    // A field of the base type accepts everything: the last of the list stays.
    ASSERT_NE(probe->anyAsset, nullptr);
    EXPECT_EQ(typeid(*probe->anyAsset), typeid(OtherSettings));
}

TEST_F(InjectionsInstallerTest, NothingToInjectLeavesTheFieldsAlone) {
    Start(ProbeScene(Json::array()));
    auto* probe = At<ProbeSystem>("Gameplay/Probe");
    ASSERT_NE(probe, nullptr);
    const auto before = probe->settings;
    Ravlo::InjectionsInstaller::Inject({probe}, {});
    EXPECT_EQ(probe->settings, before);
    EXPECT_NE(probe->Held().game, nullptr);

    auto fresh = std::make_shared<TestSettings>();
    Ravlo::InjectionsInstaller::Inject({probe}, {fresh});
    EXPECT_EQ(probe->settings, fresh);
    EXPECT_EQ(probe->anyAsset, fresh);
    EXPECT_NE(probe->Held().game, nullptr);  // a field the object does not fit is untouched
}

}  // namespace
}  // namespace framework_test
