#include <gtest/gtest.h>

#include <string>

#include "host/ui/ui_rect.h"
#include "host/view/camera.h"
#include "indicators/bubble_ui_system.h"
#include "support/workshop_fixture.h"
#include "world/extensions.h"

namespace indicators_test {
namespace {

using StackBubbleTest = testing_support::WorkshopTest;

// The full stack's "MAX" hangs over the stack's top item, small, whether the stack is one
// stone (where it used to sit on the head) or ten.
TEST_F(StackBubbleTest, MaxRidesOverTheTopOfTheStack) {
    for (int level : {0, 9}) {
        const int capacity = level + 1;
        SCOPED_TRACE("capacity " + std::to_string(capacity));
        Store(R"({"gameLaunch":true,"tutorial":7,"startPack":50,"playerUpgrades":[)" +
              std::to_string(level) + ",0,0]}");
        LaunchParked();
        ASSERT_EQ(Game().playerCapacity, capacity);
        for (int i = 0; i < capacity; ++i) {
            Carry(ItemType::Stone);
        }
        Extensions::BubbleUIUpdate(BubbleUIType::Player, Anchor(), ItemType::None, 0);
        Frames(3);
        const host::Node* full = nullptr;
        for (const auto& shown : System<BubbleUISystem>().Bubbles()) {
            if (shown->Type == BubbleUIType::Player) {
                full = shown->Transform.Get();
            }
        }
        ASSERT_NE(full, nullptr);
        const host::Node& bubble = *full;
        const glm::vec2 screen = engine->Screen().size;
        const host::UiRect::Rect rect = bubble.GetComponent<host::UiRect>()->ScreenRect(screen);
        const auto top =
            Game().camera->WorldToScreenPoint(Game().itemList.back()->GetNode().Position());
        ASSERT_TRUE(top.has_value());
        EXPECT_LT(rect.max.y, top->y) << "above the top item";
        EXPECT_LE(rect.max.y - rect.min.y, 40.0f) << "small";
    }
}

}  // namespace
}  // namespace indicators_test
