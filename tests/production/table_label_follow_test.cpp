/*
 * Launches the workshop scene and checks that a slot label stays disabled at a closed table and,
 * once the table opens, appears where the main camera projects the label's own node.
 */
#include "game/production/table_label_follow.h"

#include <gtest/gtest.h>

#include "host/view/camera.h"
#include "support/workshop_fixture.h"

namespace production_test {
namespace {

using ProductionSceneTest = testing_support::WorkshopTest;

TEST_F(ProductionSceneTest, ASlotLabelShowsOverItsPointOnlyAtAnOpenTable) {
    LaunchParked();
    host::UiLabel& label = *Table("RingTable").texts[0].Get();
    const host::Node& node = label.GetNode();
    EXPECT_EQ(label.text, "x1");
    EXPECT_FALSE(label.Enabled());
    Open("RingTable");
    Frames(1);
    ASSERT_TRUE(label.Enabled());
    const host::Camera* camera = host::Camera::Main(engine->GetScene());
    ASSERT_NE(camera, nullptr);
    const glm::vec2 expected = *camera->WorldToScreenPoint(node.Position());
    const auto* rect = node.GetComponent<host::UiRect>();
    // Comparing the centre keeps the label's size out of the check; half a pixel of difference is
    // tolerated.
    const glm::vec2 shown = rect->ScreenRect(engine->Screen().size).Center();
    EXPECT_NEAR(shown.x, expected.x, 0.5f);
    EXPECT_NEAR(shown.y, expected.y, 0.5f);
}

}  // namespace
}  // namespace production_test
