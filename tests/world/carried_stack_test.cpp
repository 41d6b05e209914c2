/*
 * Checks the stack of items a character carries, which is both a list of entries and a chain of
 * nodes: the bottom item hangs on the base and each further one on the stack point of the item
 * below. The tests push, take and pop entries, then compare the list with the parents and
 * positions of the nodes. Both sides have to agree, since a list entry can outlive its node and a
 * node can stay in the chain after its entry is gone. StackThree gives most tests their settled
 * start.
 */
#include "game/world/carried_stack.h"

#include <gtest/gtest.h>

#include "game/world/extensions.h"
#include "host/tween/tween_engine.h"
#include "world/stack_fixture.h"

namespace items_test {
namespace {

class CarriedStackTest : public StackFixture {
protected:
    // Three items put on the player's stack and flown home, bottom first.
    void StackThree() {
        for (const char* name : {"A", "B", "C"}) {
            ItemComponent& item = MakeItem(name, ItemType::Stone, {-1, 0, 1});
            const int count = game->itemList.Push(Base(), item);
            Extensions::MoveItem(item, count, 0.1f, 1, 1);
        }
        // Twenty frames are a third of a second, enough for the flights to end; later checks count
        // tweens and would be thrown off by one still running.
        Frames(20);
    }
    // At gives null for an entry whose item is gone, so this may be called only for live entries.
    host::Node& Item(std::size_t index) const { return game->itemList.At(index)->GetNode(); }
    host::Node& PointOf(const std::string& name) const {
        return *engine->GetScene().FindByPath(name)->GetComponent<ItemComponent>()->StackPoint();
    }
};

// Push returns the count after the call, and a refused push returns the count unchanged. The node
// gets a new parent but keeps its world position, so the flight home can start from where the item
// lay.
TEST_F(CarriedStackTest, PushChainsEachItemOnThePointBelowWithoutMovingIt) {
    const glm::vec3 start(-1, 0, 1);
    ItemComponent& a = MakeItem("A", ItemType::Stone, start);
    ItemComponent& b = MakeItem("B", ItemType::Gold, start);
    EXPECT_EQ(game->itemList.Push(Base(), a), 1);
    EXPECT_EQ(game->itemList.Push(Base(), b), 2);
    EXPECT_EQ(a.GetNode().Parent(), &Base());
    EXPECT_EQ(b.GetNode().Parent(), a.StackPoint());
    ExpectNear(b.GetNode().Position(), start);
    // Pushing an item that is already carried would loop the chain: it is refused.
    EXPECT_EQ(game->itemList.Push(Base(), a), 2);
    EXPECT_EQ(a.GetNode().Parent(), &Base());
}

TEST_F(CarriedStackTest, ItemsFlownHomeRestOnTheirStackPoints) {
    StackThree();
    ASSERT_EQ(game->itemList.Count(), 3);
    for (std::size_t i = 0; i < 3; ++i) {
        ExpectNear(Item(i).LocalPosition(), glm::vec3(0));
    }
    ExpectNear(Item(0).Position(), Base().Position());
    // The third item stands two stack points above the base, 0.2 for each.
    ExpectNear(Item(2).Position(), Base().Position() + glm::vec3(0, 0.4f, 0));
    EXPECT_EQ(&game->itemList.TopPoint(Base()), &PointOf("C"));
    EXPECT_EQ(game->itemList.Top(), game->itemList.At(2));
    // With nothing carried the base itself is the top point, which is where a first push goes.
    EXPECT_EQ(&CarriedStack().TopPoint(Base()), &Base());
}

// One removal from the stack A, B, C, listed bottom first. The remaining names and their parents
// share an index: after taking the middle one, C is at 1 and hangs on A's point.
struct TakeCase {
    const char* name;
    std::size_t index;
    const char* taken;
    const char* remaining[2];
    const char* parentOfRemaining[2];  // "" = the player's stack point
    const char* tweened;               // the item that closes the gap, "" for none
};
void PrintTo(const TakeCase& c, std::ostream* os) {
    *os << c.name;
}

class CarriedStackTakeTest : public CarriedStackTest,
                             public ::testing::WithParamInterface<TakeCase> {};

// The item above the gap is hung on the point below it without moving in the world, then slides
// down to local zero. The slide lasts 0.5 s divided by the last argument of Take, here 3, so about
// 0.167 s or ten frames.
TEST_P(CarriedStackTakeTest, TakingClosesTheGapOverHalfASecondPerRunCount) {
    const TakeCase& c = GetParam();
    StackThree();
    host::Node& destination = engine->GetScene().CreateNode("Desk");
    destination.SetPosition({5, 1, 5});
    const glm::vec3 takenWorld = engine->GetScene().FindByPath(c.taken)->Position();

    const auto taken = game->itemList.Take(Base(), c.index, destination, 3);

    ASSERT_TRUE(taken);
    EXPECT_EQ(taken->GetNode().Name(), c.taken);
    EXPECT_EQ(taken->GetNode().Parent(), &destination);
    ExpectNear(taken->GetNode().Position(), takenWorld);
    ASSERT_EQ(game->itemList.Count(), 2);
    for (std::size_t i = 0; i < 2; ++i) {
        EXPECT_EQ(Item(i).Name(), c.remaining[i]);
        const std::string parent = c.parentOfRemaining[i];
        EXPECT_EQ(Item(i).Parent(), parent.empty() ? &Base() : &PointOf(parent)) << i;
    }
    host::TweenEngine& tweens = engine->Tweens();
    // Just the item directly above the gap is tweened. Those higher up are its descendants and
    // ride along: with A taken, B slides and C goes down with it.
    for (std::size_t i = 0; i < 2; ++i) {
        const bool expected = Item(i).Name() == std::string(c.tweened);
        EXPECT_EQ(tweens.CountOf(Item(i)), expected ? 1 : 0) << Item(i).Name();
    }
    if (std::string(c.tweened).empty()) {
        return;
    }
    host::Node& gap = *engine->GetScene().FindByPath(c.tweened);
    EXPECT_GT(glm::length(gap.LocalPosition()), 0.1f);  // still where it hung before
    Frames(9);                                          // 0.15 s of 0.5 / 3
    EXPECT_GT(glm::length(gap.LocalPosition()), 1e-4f);
    // Eleven frames in all, 0.183 s, which is past the end of the slide.
    Frames(2);
    ExpectNear(gap.LocalPosition(), glm::vec3(0));
    EXPECT_EQ(tweens.CountOf(gap), 0);
}

INSTANTIATE_TEST_SUITE_P(Cases, CarriedStackTakeTest,
                         ::testing::Values(TakeCase{"Bottom", 0, "A", {"B", "C"}, {"", "B"}, "B"},
                                           TakeCase{"Middle", 1, "B", {"A", "C"}, {"", "A"}, "C"},
                                           TakeCase{"Top", 2, "C", {"A", "B"}, {"", "A"}, ""}),
                         [](const ::testing::TestParamInfo<TakeCase>& info) {
                             // GoogleTest builds test names from this, so case names must be
                             // unique and free of spaces and punctuation.
                             return std::string(info.param.name);
                         });

TEST_F(CarriedStackTest, TakingPastTheTopOrAGoneItemChangesNothingElse) {
    StackThree();
    host::Node& destination = engine->GetScene().CreateNode("Desk");
    // With three items the last valid index is 2, so 3 takes nothing and drops no entry.
    EXPECT_FALSE(game->itemList.Take(Base(), 3, destination, 3));
    EXPECT_EQ(game->itemList.Count(), 3);

    // An item destroyed by someone else takes the ones above with it; its entry just goes.
    engine->Destroy(Item(1));
    Frames(1);
    EXPECT_EQ(game->itemList.At(1), nullptr);
    EXPECT_EQ(game->itemList.Top(), nullptr);
    // C was a descendant of B and went with it. Taking a gone entry returns nothing but removes it
    // from the list; going from the top down keeps index 1 pointing at B's entry.
    EXPECT_FALSE(game->itemList.Take(Base(), 2, destination, 3));
    EXPECT_FALSE(game->itemList.Take(Base(), 1, destination, 3));
    ASSERT_EQ(game->itemList.Count(), 1);
    // The next item goes onto the live top, not onto a freed node.
    ItemComponent& next = MakeItem("D");
    game->itemList.Push(Base(), next);
    EXPECT_EQ(next.GetNode().Parent(), &PointOf("A"));
}

// Pop touches just the list: the node keeps its parent and gets no tween, so the caller has to
// move it elsewhere. On an empty stack Pop returns nothing.
TEST_F(CarriedStackTest, PopLiftsTheTopEntryAndLeavesItsNodeHanging) {
    StackThree();
    const auto popped = game->itemList.Pop();
    ASSERT_TRUE(popped);
    EXPECT_EQ(popped->GetNode().Name(), "C");
    EXPECT_EQ(popped->GetNode().Parent(), &PointOf("B"));
    EXPECT_EQ(engine->Tweens().CountOf(popped->GetNode()), 0);
    EXPECT_EQ(game->itemList.Count(), 2);
    EXPECT_FALSE(game->itemList.Contains(*popped));
    game->itemList.Clear();
    EXPECT_FALSE(game->itemList.Pop());
}

}  // namespace
}  // namespace items_test
