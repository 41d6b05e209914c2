#include "host/ui/ui_rect.h"

#include <gtest/gtest.h>

#include "support/test_engine.h"

namespace {

using host::UiRect;

class UiRectTest : public ::testing::Test {
protected:
    UiRect& Element(host::Node& node, glm::vec2 anchor, glm::vec2 position, glm::vec2 size) {
        auto* rect = node.AddComponent<host::UiRect>();
        rect->anchor = anchor;
        rect->position = position;
        rect->size = size;
        return *rect;
    }
    std::unique_ptr<host::Engine> engine = testing_support::MakeEngine("ui-rect");
    const glm::vec2 screen{540, 960};
};

// A scaled panel takes its content with it: a pop-in shrinks the buttons inside about the
// panel's pivot, and a shaken button moves by its node's position in pixels.
TEST_F(UiRectTest, AnElementCarriesItsScaleAndOffsetToItsChildren) {
    host::Scene& scene = engine->GetScene();
    host::Node& panelNode = scene.CreateNode("Panel");
    UiRect& panel = Element(panelNode, {0.5f, 0.5f}, {0, 0}, {400, 200});
    host::Node& buttonNode = scene.CreateNode("Button", &panelNode);
    UiRect& button = Element(buttonNode, {1, 0}, {-50, 50}, {100, 40});

    EXPECT_EQ(button.ScreenRect(screen).min, glm::vec2(370, 410));
    EXPECT_EQ(button.ScreenRect(screen).max, glm::vec2(470, 450));

    panelNode.SetLocalScale(glm::vec3(0.5f));
    EXPECT_EQ(panel.ScreenRect(screen).min, glm::vec2(170, 430));
    EXPECT_EQ(button.ScreenRect(screen).min, glm::vec2(320, 445));
    EXPECT_EQ(button.ScreenRect(screen).max, glm::vec2(370, 465));
    EXPECT_EQ(button.ScreenScale(), glm::vec2(0.5f));

    panelNode.SetLocalScale(glm::vec3(1));
    buttonNode.SetLocalPosition({6, -3, 0});
    EXPECT_EQ(button.ScreenRect(screen).min, glm::vec2(376, 407));
    // A label on a world node has no parent element: its position is in metres, not pixels.
    host::Node& worldNode = scene.CreateNode("Label");
    UiRect& label = Element(worldNode, {0, 0}, {100, 100}, {20, 20});
    worldNode.SetLocalPosition({3, 0, 7});
    EXPECT_EQ(label.ScreenRect(screen).min, glm::vec2(90, 90));
}

}  // namespace
