/*
 * Checks the sway of a carried stack by calling ItemSwaySystem::OnUpdate directly and comparing
 * the items' local positions. The tests switch off one part of the motion at a time, jitter or
 * swing, so that the rest can be computed or bounded. Calling OnUpdate by hand leaves the engine's
 * clock where it was, so a test can work out its expected values from the same time after the
 * step.
 */
#include "game/world/item_sway_system.h"

#include <gtest/gtest.h>

#include <cmath>

#include "game/world/carried_stack.h"
#include "world/stack_fixture.h"

namespace items_test {
namespace {

class ItemSwaySystemTest : public StackFixture {
protected:
    // Builds a stack of the given height with every item at local zero, then starts the system.
    // The frames run at the end give the clock a time and a frame time, which the step sizes
    // depend on.
    ItemSwaySystem& MakeSway(int carried) {
        for (int i = 0; i < carried; ++i) {
            game->itemList.Push(Base(), MakeItem("Item" + std::to_string(i)));
            game->itemList.Top()->GetNode().SetLocalPosition(glm::vec3(0));
        }
        ItemSwaySystem& sway = AddSystem<ItemSwaySystem>("ItemSwaySystem");
        sway.OnInit();
        Frames(3);
        return sway;
    }
    glm::vec3 Local(std::size_t index) const {
        return game->itemList.At(index)->GetNode().LocalPosition();
    }
};

TEST_F(ItemSwaySystemTest, InitDrawsTheSwayPhase) {
    ItemSwaySystem& sway = MakeSway(0);
    EXPECT_GE(sway.swayId, 0);
    EXPECT_LE(sway.swayId, ItemSwaySystem::swayIdRange);
    // Zero would pass both range checks above, so this is the one that shows a phase was set.
    EXPECT_NE(sway.swayId, 0);
}

TEST_F(ItemSwaySystemTest, AStackOfMinHeightStandsStill) {
    ItemSwaySystem& sway = MakeSway(3);
    for (int i = 0; i < 10; ++i) {
        sway.OnUpdate();
    }
    for (std::size_t i = 0; i < 3; ++i) {
        // The tolerance is 0, so even a tiny drift over the ten updates fails.
        ExpectNear(Local(i), glm::vec3(0), 0);
    }
}

// Without the jitter one step is exact: every item, the bottom one included, moves the
// fraction t of the way to its offset, and the offset grows with the height up to 0.5.
TEST_F(ItemSwaySystemTest, OneMoreItemSwaysEveryItemTowardsItsOffset) {
    ItemSwaySystem& sway = MakeSway(5);
    sway.swayShake = 0;
    // Puts all items at one known height, so the pull towards a target at y = 0 shows up as 0.3 x
    // (1 - t).
    for (std::size_t i = 0; i < 5; ++i) {
        game->itemList.At(i)->GetNode().SetLocalPosition({0, 0.3f, 0});
    }
    sway.OnUpdate();
    const float angle = sway.swayId + static_cast<float>(engine->Time().time) * sway.swaySpeed;
    const float frameTime = engine->Time().deltaTime;
    // The factor is 0.15 per place in the stack, capped at 0.5: the third item gets 0.45, and the
    // fourth would get 0.60 but stays at 0.5.
    const float integrity[] = {0.15f, 0.30f, 0.45f, 0.5f, 0.5f};
    for (std::size_t i = 0; i < 5; ++i) {
        const float a = integrity[i];
        // The factor scales both the step t and the offset, so sideways movement grows with its
        // square: going from 0.15 to 0.30 moves an item four times as far.
        const float t = a * sway.swayLerp * frameTime;
        const glm::vec3 expected(a * std::sin(angle) * sway.swayStrength * t, 0.3f * (1 - t),
                                 a * std::cos(angle) * sway.swayStrength * t);
        ExpectNear(Local(i), expected, 1e-5f);
    }
}

TEST_F(ItemSwaySystemTest, JitterStaysWithinTheShake) {
    ItemSwaySystem& sway = MakeSway(4);
    // Without the swing the target is the jitter alone, so the distance from the centre can be
    // held against swayShake.
    sway.swayStrength = 0;
    sway.swayLerp = 1000;  // t = 1: each item lands on its jittered offset
    for (int step = 0; step < 50; ++step) {
        sway.OnUpdate();
        for (std::size_t i = 0; i < 4; ++i) {
            EXPECT_LE(std::abs(Local(i).x), sway.swayShake + 1e-6f);
            EXPECT_LE(std::abs(Local(i).z), sway.swayShake + 1e-6f);
        }
    }
    // Items that did not move at all would pass the bounds above, so the jitter must also be seen
    // to do something.
    EXPECT_GT(std::abs(Local(0).x) + std::abs(Local(0).z), 0);
}

}  // namespace
}  // namespace items_test
