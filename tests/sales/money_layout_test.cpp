/*
 * Tests the two rules of MoneyLayout away from any real cash desk: where the next money item goes
 * and how long the player waits between two items. The fixture's Lay asks for the point, creates
 * an item there and appends it to the list. Its result therefore depends on the items laid before
 * it.
 */
#include "game/sales/money_layout.h"

#include <gtest/gtest.h>

#include "host/scene/scene.h"
#include "support/test_engine.h"

namespace {

// Two money points and the items laid so far, each with a stack point on top.
class MoneyLayoutTest : public ::testing::Test {
protected:
    void SetUp() override {
        engine = testing_support::MakeEngine("money-layout");
        host::Scene& scene = engine->GetScene();
        desk = &scene.CreateNode("desk");
        points = {scene.CreateNode("0", desk), scene.CreateNode("1", desk)};
    }

    // The point is asked for before the item is appended. With two points, indexes 0 and 1 go on
    // the points and a later index n goes on item n - 2, so the fifth item lies on the third.
    ItemComponent& Lay() {
        host::Node& point = MoneyLayout::NextPoint(points, money, *desk);
        host::Node& node = engine->GetScene().CreateNode("money", &point);
        auto* item = node.AddComponent<ItemComponent>();
        item->stackPoint = engine->GetScene().CreateNode("top", &node);
        money.emplace_back(item);
        return *item;
    }

    std::unique_ptr<host::Engine> engine;
    // Owned by the engine's scene, so it is valid only while the engine lives.
    host::Node* desk = nullptr;
    std::vector<host::NodeRef> points;
    MoneyLayout::Money money;
};

TEST_F(MoneyLayoutTest, FillsThePointsInTurnThenStacksEachColumn) {
    ItemComponent& first = Lay();
    ItemComponent& second = Lay();
    ItemComponent& third = Lay();
    ItemComponent& fourth = Lay();
    ItemComponent& fifth = Lay();
    EXPECT_EQ(first.GetNode().Parent(), points[0].Get());
    EXPECT_EQ(second.GetNode().Parent(), points[1].Get());
    EXPECT_EQ(third.GetNode().Parent(), first.StackPoint());
    EXPECT_EQ(fourth.GetNode().Parent(), second.StackPoint());
    EXPECT_EQ(fifth.GetNode().Parent(), third.StackPoint());
}

TEST_F(MoneyLayoutTest, TakingTheLastKeepsTheColumnsConsistent) {
    Lay();
    Lay();
    ItemComponent& third = Lay();
    money.pop_back();  // the pick-up always takes the item laid last
    // Two items remain, so the next index is 2 again and gets the spot the third item had. Its
    // node still exists; only the list entry was removed.
    EXPECT_EQ(&MoneyLayout::NextPoint(points, money, *desk), third.GetNode().Parent());
}

TEST_F(MoneyLayoutTest, ADeskWithoutPointsKeepsItsMoneyOnItself) {
    points.clear();
    // The result is a reference, so there has to be a node even without points.
    EXPECT_EQ(&MoneyLayout::NextPoint(points, money, *desk), desk);
}

TEST(MoneyLayout, PickUpIntervalIsCooldownOverWhatIsLeftCappedAtAThird) {
    struct Case {
        float cooldown;
        int left;
        float interval;
    };
    // The expected value is cooldown / left, held between 0 and cooldown / 3. For 1 and 5 that is
    // 0.2; for 0.1 and 2 the quotient 0.05 is cut to about 0.033; a negative cooldown gives 0.
    const Case cases[] = {
        {1, 5, 0.2f},          {1, 4, 0.25f},       {1, 3, 1 / 3.0f}, {1, 1, 1 / 3.0f},
        {1, 0, 1 / 3.0f},  // nothing left: the clamp of an unbounded quotient
        {0.1f, 49, 0.1f / 49}, {0.1f, 2, 0.1f / 3}, {0, 7, 0},        {-1, 7, 0},
    };
    for (const Case& c : cases) {
        EXPECT_FLOAT_EQ(MoneyLayout::PickUpInterval(c.cooldown, c.left), c.interval)
            << "cooldown " << c.cooldown << ", " << c.left << " left";
    }
}

}  // namespace
