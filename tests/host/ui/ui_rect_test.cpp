#include "host/ui/ui_rect.h"

#include <gtest/gtest.h>

#include "host/scene/node.h"
#include "support/test_engine.h"

namespace {

// A 200 x 100 panel centred on a 400 x 400 screen, with a fixed-size child in its top-left
// corner and a stretched one inset by 10; the panel shrinks to half, its child is shaken.
TEST(UiRectTest, ChildrenScaleWithTheirParentAndFollowTheirNodesOffset) {
    auto engine = testing_support::MakeEngine("ui-rect");
    host::Scene& scene = engine->GetScene();
    host::Node& panelNode = scene.CreateNode("Panel");
    auto& panel = *panelNode.AddComponent<host::UiRect>();
    panel.size = {200, 100};
    host::Node& childNode = scene.CreateNode("Child", &panelNode);
    auto& child = *childNode.AddComponent<host::UiRect>();
    child.anchor = {0, 0};
    child.pivot = {0, 0};
    child.position = {20, 10};
    child.size = {40, 20};
    host::Node& fillNode = scene.CreateNode("Fill", &panelNode);
    auto& fill = *fillNode.AddComponent<host::UiRect>();
    fill.stretch = true;
    fill.position = {10, 10};
    fill.size = {10, 10};
    const glm::vec2 screen(400, 400);

    struct Expect {
        glm::vec2 min, max;
    };
    const auto check = [&](const host::UiRect& rect, Expect expected) {
        const host::UiRect::Rect area = rect.ScreenRect(screen);
        EXPECT_NEAR(area.min.x, expected.min.x, 1e-3f) << rect.GetNode().Name();
        EXPECT_NEAR(area.min.y, expected.min.y, 1e-3f) << rect.GetNode().Name();
        EXPECT_NEAR(area.max.x, expected.max.x, 1e-3f) << rect.GetNode().Name();
        EXPECT_NEAR(area.max.y, expected.max.y, 1e-3f) << rect.GetNode().Name();
    };
    check(child, {{120, 160}, {160, 180}});
    check(fill, {{110, 160}, {290, 240}});

    panelNode.SetLocalScale(glm::vec3(0.5f));
    check(panel, {{150, 175}, {250, 225}});
    check(child, {{160, 180}, {180, 190}});
    check(fill, {{155, 180}, {245, 220}});
    EXPECT_EQ(child.WorldScale(), glm::vec2(0.5f));

    childNode.SetLocalPosition({6, -4, 0});
    check(child, {{163, 178}, {183, 188}});
    child.SetScreenPosition({200, 200}, screen);
    check(child, {{200, 200}, {220, 210}});
    // A top element's node position is its place in the world, not a screen offset.
    panelNode.SetLocalPosition({50, 50, 0});
    check(panel, {{150, 175}, {250, 225}});
}

}  // namespace
