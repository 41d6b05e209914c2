/*
 * Checks the rule that picks the point for the next item of a table slot: free places first, then
 * the top of the item one layer below. The fixture gives the slot two places, and Arrive appends
 * items to it. The answer follows from the order of those two lists.
 */
#include "game/production/table_item_data.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "host/scene/scene.h"
#include "support/test_engine.h"

namespace production_test {
namespace {

class TableItemDataTest : public ::testing::Test {
protected:
    void SetUp() override {
        engine = testing_support::MakeEngine("slot");
        for (int i = 0; i < 2; ++i) {
            slot.Place.emplace_back(&engine->GetScene().CreateNode("place" + std::to_string(i)));
        }
    }
    // The new node is not moved to the chosen point; only the list grows, since that is what the
    // rule reads.
    ItemComponent& Arrive() {
        host::Node& node = engine->GetScene().CreateNode("item");
        host::Node& point = engine->GetScene().CreateNode("stackPoint", &node);
        auto* item = node.AddComponent<ItemComponent>();
        item->stackPoint = point;
        slot.Item.emplace_back(item);
        return *item;
    }

    std::unique_ptr<host::Engine> engine;
    TableItemData slot;
};

TEST_F(TableItemDataTest, FillsThePlacesThenStacksInLayers) {
    EXPECT_EQ(slot.NextTablePoint(), slot.Place[0].Get());
    EXPECT_EQ(TableItemData::Layer(slot.Place, slot.Item), 0);
    ItemComponent& first = Arrive();
    EXPECT_EQ(slot.NextTablePoint(), slot.Place[1].Get());
    ItemComponent& second = Arrive();
    // With two places, the item at index n rests on the item at index n - 2, so the third arrival
    // goes on the first.
    EXPECT_EQ(slot.NextTablePoint(), first.StackPoint());
    EXPECT_EQ(TableItemData::Layer(slot.Place, slot.Item), 1);
    Arrive();
    EXPECT_EQ(slot.NextTablePoint(), second.StackPoint());
    Arrive();
    Arrive();
    // Five items over two places make 5 / 2 = 2 full layers.
    EXPECT_EQ(TableItemData::Layer(slot.Place, slot.Item), 2);
    // Leaving from the end keeps the rule: the next arrival takes the place just freed.
    slot.Item.pop_back();
    // Four items remain, so index 4 rests on item 2; after the next removal index 3 rests on item
    // 1.
    EXPECT_EQ(slot.NextTablePoint(), slot.Item[2]->StackPoint());
    slot.Item.pop_back();
    EXPECT_EQ(slot.NextTablePoint(), second.StackPoint());
}

TEST_F(TableItemDataTest, AnItemWithoutStackPointCarriesOnItsOrigin) {
    host::Node& node = engine->GetScene().CreateNode("bare");
    slot.Item.emplace_back(node.AddComponent<ItemComponent>());
    Arrive();
    EXPECT_EQ(slot.NextTablePoint(), &node);
}

TEST_F(TableItemDataTest, NoPlacesOrAGoneItemGiveNoPoint) {
    TableItemData empty;
    EXPECT_EQ(empty.NextConveyorPoint(), nullptr);
    EXPECT_EQ(TableItemData::Layer(empty.ConveyorPlace, empty.ConveyorItem), 0);
    ItemComponent& first = Arrive();
    Arrive();
    first.GetNode().GetScene().Destroy(first.GetNode());
    engine->Frame();
    // The slot still lists two items, so the next one belongs on the first, whose node is gone.
    EXPECT_EQ(slot.NextTablePoint(), nullptr);
}

}  // namespace
}  // namespace production_test
