#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "game/indicators/bubble_ui_system.h"
#include "game/sales/cashbox_component.h"
#include "game/world/character_component.h"
#include "game/world/extensions.h"
#include "host/physics_scene/collider.h"
#include "host/ui/ui_rect.h"
#include "host/view/camera.h"
#include "support/workshop_fixture.h"

namespace indicators_test {
namespace {

class StackBubbleTest : public testing_support::WorkshopTest {
protected:
    void ExpectWishesClearOfTheDesk();
};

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
            Game().camera->WorldToScreenPoint(Game().itemList.Top()->GetNode().Position());
        ASSERT_TRUE(top.has_value());
        EXPECT_LT(rect.max.y, top->y) << "above the top item";
        EXPECT_LE(rect.max.y - rect.min.y, 40.0f) << "small";
    }
}

// With a full queue at the desk, every wish hangs beside its customer's head, inside the safe
// area; the front customer's (the larger one) leaves the desk itself in view.
TEST_F(StackBubbleTest, WishesLeaveTheDeskInViewAndStayOnTheScreen) {
    Store(R"({"gameLaunch":true,"tutorial":7,"startPack":50,"openObjectNumber":6,"buildings":[)"
          R"({"Name":"CashDesk1","Price":0},{"Name":"RingTable","Price":0},)"
          R"({"Name":"StoneSource","Price":0},{"Name":"GoldSource","Price":0},)"
          R"({"Name":"SilverSource","Price":0},{"Name":"EarringsTable","Price":0}]})");
    for (const glm::vec2 size : {glm::vec2(540, 960), glm::vec2(360, 640), glm::vec2(390, 844)}) {
        SCOPED_TRACE(testing::Message() << size.x << "x" << size.y);
        Launch(2, [&] { engine->Screen().Fit(size, glm::vec4(size.y > 840 ? 59 : 0, 0, 0, 0)); });
        ExpectWishesClearOfTheDesk();
    }
}

void StackBubbleTest::ExpectWishesClearOfTheDesk() {
    StandAt("CashDesk1/triggerPoint");
    CashboxComponent& desk = At<CashboxComponent>("CashDesk1");
    ASSERT_TRUE(RunUntil([&] { return desk.PeopleList().size() >= 4; }, 60));
    RunFor(8);  // the queue walks up and stands
    const glm::vec2 screen = engine->Screen().size;
    // The desk as the camera sees it: the corners of its solid box.
    const host::Node& look = Node("CashDesk1/visualZone");
    const auto* box = look.GetComponent<host::BoxCollider>();
    ASSERT_NE(box, nullptr);
    glm::vec2 low(1e9f);
    glm::vec2 high(-1e9f);
    for (int corner = 0; corner < 8; ++corner) {
        const glm::vec3 sign(corner & 1 ? 1 : -1, corner & 2 ? 1 : -1, corner & 4 ? 1 : -1);
        const glm::vec3 local = box->center + sign * box->size * 0.5f;
        const auto at = Game().camera->WorldToScreenPoint(look.TransformPoint(local));
        ASSERT_TRUE(at.has_value());
        low = glm::min(low, *at);
        high = glm::max(high, *at);
    }
    int wishes = 0;
    bool front = true;
    for (const auto& person : desk.PeopleList()) {
        const CharacterComponent* character = person->Component.Get();
        ASSERT_NE(character, nullptr);
        for (const auto& bubble : System<BubbleUISystem>().Bubbles()) {
            if (bubble->Type != BubbleUIType::People ||
                bubble->Target.Get() != &character->WishNode()) {
                continue;
            }
            ++wishes;
            const host::UiRect::Rect rect =
                bubble->Transform->GetComponent<host::UiRect>()->ScreenRect(screen);
            EXPECT_GE(rect.min.x, 0);
            EXPECT_LE(rect.max.x, screen.x);
            if (front) {
                // Overlapping the box's outline by a sliver of its shadow side is not covering.
                const float overlapX = std::min(rect.max.x, high.x) - std::max(rect.min.x, low.x);
                const float overlapY = std::min(rect.max.y, high.y) - std::max(rect.min.y, low.y);
                EXPECT_FALSE(overlapX > 4 && overlapY > 4)
                    << "the front wish covers the desk by " << overlapX << " x " << overlapY;
            }
        }
        front = false;
    }
    EXPECT_GE(wishes, 3);
}

}  // namespace
}  // namespace indicators_test
