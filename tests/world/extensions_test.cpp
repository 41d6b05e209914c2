/*
 * Drives the Extensions helpers against the fixture's live engine and checks what they leave
 * behind. One test steps the engine frame by frame through a MoveItem tween, one collects the
 * records that two shortcuts send through the engine's signals, and one reads an Animator's
 * parameters back after each pose change. The signal test has to add its listeners before calling
 * the shortcuts, because the records are gathered from inside the callbacks.
 */
#include "game/world/extensions.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

#include "game/world/bubble_ui_update_signal.h"
#include "game/world/progress_ui_update_signal.h"
#include "host/tween/tween_engine.h"
#include "world/stack_fixture.h"

namespace items_test {
namespace {

using ExtensionsTest = StackFixture;

TEST_F(ExtensionsTest, MoveItemArcsOverTheMidpointAtCountQuarterHeightsAndSettlesIn2xTime) {
    host::Node& parent = engine->GetScene().CreateNode("Parent");
    ItemComponent& item = MakeItem("Item");
    host::Node& node = item.GetNode();
    node.SetParent(&parent, false);
    // Position, scale and rotation all start away from the zero, one and identity checked at the
    // end, so those checks pass only if the move changed all three.
    node.SetLocalPosition({2, 0, -4});
    node.SetLocalScale(glm::vec3(0.5f));
    node.SetLocalEulerAngles({0, 170, 0});
    // Stays at -1 if the completion callback does not run, which lies outside the 30 plus or minus
    // 1 accepted below.
    int completedAtFrame = -1;
    const float time = 0.25f;
    Extensions::MoveItem(item, 4, time, 1.5f, 1)->OnComplete([&] {
        completedAtFrame = static_cast<int>(engine->FrameCount());
    });

    float highest = 0;
    glm::vec3 atHighest(0);
    float largestScale = 0;
    // Forty frames leave about ten after the expected end, so the final checks see the settled
    // item and not its last moving frame.
    for (int frame = 0; frame < 40; ++frame) {
        engine->Frame();
        // The strict comparison keeps the first frame that reaches the peak, and atHighest records
        // where along the path that happened.
        if (node.LocalPosition().y > highest) {
            highest = node.LocalPosition().y;
            atHighest = node.LocalPosition();
        }
        largestScale = std::max(largestScale, node.LocalScale().x);
    }
    EXPECT_NEAR(highest, 1.0f, 1e-3f);  // count 4 x 0.25
    // The peak belongs halfway between the start (2, 0, -4) and the parent's origin, which is x =
    // 1 and z = -2.
    EXPECT_NEAR(atHighest.x, 1.0f, 1e-2f);
    EXPECT_NEAR(atHighest.z, -2.0f, 1e-2f);
    EXPECT_NEAR(largestScale, 1.5f, 1e-3f);
    // 2 x 0.25 s at 60 frames a second.
    EXPECT_NEAR(completedAtFrame, 30, 1);
    ExpectNear(node.LocalPosition(), glm::vec3(0));
    ExpectNear(node.LocalScale(), glm::vec3(1));
    // A quaternion and its negative describe the same rotation, so the absolute dot product
    // accepts either sign; a value of 1 means no rotation is left.
    EXPECT_NEAR(std::abs(glm::dot(node.LocalRotation(), glm::quat(1, 0, 0, 0))), 1.0f, 1e-4f);
}

TEST_F(ExtensionsTest, BubbleAndProgressShortcutsDispatchTheirRecords) {
    host::Node& target = engine->GetScene().CreateNode("Target");
    std::vector<BubbleUITransferData> bubbles;
    std::vector<ProgressUITransferData> progress;
    // Each dispatch is appended, so the size checks below catch a record sent twice as well as one
    // not sent at all.
    engine->Signals().Get<BubbleUIUpdateSignal>().AddListener(
        [&](BubbleUITransferData data) { bubbles.push_back(data); });
    engine->Signals().Get<ProgressUIUpdateSignal>().AddListener(
        [&](ProgressUITransferData data) { progress.push_back(data); });

    Extensions::BubbleUIUpdate(BubbleUIType::People, target, ItemType::RingJewelry, 7);
    Extensions::ProgressUIUpdate(target, 12.5f, 2);

    ASSERT_EQ(bubbles.size(), 1u);
    EXPECT_EQ(bubbles[0].Type, BubbleUIType::People);
    EXPECT_EQ(bubbles[0].TargetPoint, &target);
    EXPECT_EQ(bubbles[0].ItemType, ItemType::RingJewelry);
    EXPECT_EQ(bubbles[0].Amount, 7);
    ASSERT_EQ(progress.size(), 1u);
    EXPECT_EQ(progress[0].TargetPoint, &target);
    EXPECT_FLOAT_EQ(progress[0].startTime, 12.5f);
    EXPECT_FLOAT_EQ(progress[0].endTime, 2);
}

TEST_F(ExtensionsTest, PeopleAnimationSetsOneBoolAndClearsTheOthers) {
    host::Animator& animator =
        *engine->GetScene().CreateNode("Figure").AddComponent<host::Animator>();
    using Kind = host::AnimatorParameterKind;
    // Two flags start set and the wanted one starts clear, so the call has to both clear and set;
    // the speed starts at 3 to make the change to 4 visible.
    animator.parameters = {{"isRun", Kind::Bool, 1},
                           {"isTakeRun", Kind::Bool, 1},
                           {"isTake", Kind::Bool, 0},
                           {"speed", Kind::Float, 3}};

    Extensions::PeopleAnimation(&animator, CharacterPose::Take, 4);
    EXPECT_TRUE(animator.GetBool("isTake"));
    EXPECT_FALSE(animator.GetBool("isRun"));
    EXPECT_FALSE(animator.GetBool("isTakeRun"));
    EXPECT_FLOAT_EQ(animator.GetFloat("speed"), 4);

    Extensions::PeopleAnimation(&animator, CharacterPose::None, 9);
    EXPECT_FALSE(animator.GetBool("isTake"));
    EXPECT_FLOAT_EQ(animator.GetFloat("speed"), 4);  // None leaves the speed alone

    // There is nothing to read back here: the call passes by returning without a crash.
    Extensions::PeopleAnimation(nullptr, CharacterPose::Run,
                                1);  // a figure without an animator
}

}  // namespace
}  // namespace items_test
