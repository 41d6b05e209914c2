/*
 * Runs the whole workshop scene to check that the production stations are set up as expected and
 * work together. A parameterised test compares each listed table with its Recipe row, and another
 * checks the order of the gameplay systems. The last one carries gold and stone from their sources
 * through the ring table until the player holds a finished ring. That test is a single chain: each
 * stage needs the items the stage before it left behind.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "game/production/basket_component.h"
#include "host/scene/scene.h"
#include "support/workshop_fixture.h"

namespace production_test {
namespace {

using ProductionSceneTest = testing_support::WorkshopTest;

// The expected setup of one table. The vectors are parallel: amounts[i] belongs to slots[i], so
// both need the same length, as the test indexes amounts by the size of slots.
struct Recipe {
    std::string table;
    ItemType jewelry;
    int opening;
    std::vector<std::pair<ItemType, ItemType>> slots;  // raw -> processed
    std::vector<int> amounts;
};
// GoogleTest finds this overload through the argument's namespace and names the table in failure
// messages instead of dumping the struct's bytes.
void PrintTo(const Recipe& c, std::ostream* os) {
    *os << c.table;
}

class ProductionSceneRecipeTest : public testing_support::WorkshopTest,
                                  public ::testing::WithParamInterface<Recipe> {};

TEST_P(ProductionSceneRecipeTest, EquipsTheTableItsConveyorAndLabels) {
    const Recipe& r = GetParam();
    LaunchParked();
    TableComponent& table = Table(r.table);
    EXPECT_EQ(table.GetTableType(), r.jewelry);
    EXPECT_EQ(table.GetOpeningNumber(), r.opening);
    EXPECT_FALSE(table.GetStatus());
    EXPECT_GT(table.GetPrice(), 0);
    // These two size checks are fatal because the loop below indexes ItemList() and texts by the
    // recipe's slots.
    ASSERT_EQ(table.ItemList().size(), r.slots.size());
    ASSERT_EQ(table.texts.size(), r.slots.size());
    for (std::size_t i = 0; i < r.slots.size(); ++i) {
        const TableItemData& slot = table.ItemList()[i];
        // ProcessedType holds the raw kind that goes in and Type the kind that comes out: slot 0
        // of RingTable has ProcessedType Gold and Type Ring.
        EXPECT_EQ(slot.ProcessedType, r.slots[i].first) << r.table << " slot " << i;
        EXPECT_EQ(slot.Type, r.slots[i].second) << r.table << " slot " << i;
        EXPECT_EQ(slot.Amount, r.amounts[i]) << r.table << " slot " << i;
        EXPECT_FALSE(slot.Place.empty());
        EXPECT_FALSE(slot.ConveyorPlace.empty());
        ASSERT_NE(table.texts[i].Get(), nullptr);
    }
    for (host::Node* point :
         {table.ProductionPoint(), table.JewelryPoint(), table.AssistantPoint(), table.LockPoint(),
          table.TriggerConveyorPoint(), table.TriggerJewelryPoint(), table.UnlockPoint()}) {
        EXPECT_NE(point, nullptr) << r.table;
    }
    ConveyorComponent& conveyor = Conveyor(r.table);
    EXPECT_EQ(conveyor.TableComponent(), &table);
    // Three points whatever the number of slots: CrownTable has three slots, the other tables
    // listed have two.
    EXPECT_EQ(conveyor.ProductionPointList().size(), 3u);
}

// The table name becomes the test's name suffix, so it has to be unique among the rows and made of
// letters, digits or underscores.
INSTANTIATE_TEST_SUITE_P(
    Level, ProductionSceneRecipeTest,
    ::testing::Values(
        Recipe{"RingTable",
               ItemType::RingJewelry,
               1,
               {{ItemType::Gold, ItemType::Ring}, {ItemType::Stone, ItemType::Stone_2}},
               {1, 1}},
        Recipe{"EarringsTable",
               ItemType::EarringsJewelry,
               5,
               {{ItemType::Silver, ItemType::EarringsBase}, {ItemType::Stone, ItemType::Stone_2}},
               {1, 1}},
        Recipe{"RingTable2",
               ItemType::RingJewelry_2,
               14,
               {{ItemType::Gold, ItemType::Ring}, {ItemType::Diamond, ItemType::Diamond_2}},
               {1, 1}},
        Recipe{
            "EarringsTable2",
            ItemType::EarringsJewelry_2,
            15,
            {{ItemType::Silver, ItemType::EarringsBase}, {ItemType::Diamond, ItemType::Diamond_2}},
            {1, 1}},
        Recipe{
            "NecklaceTable",
            ItemType::NecklaceJewelry,
            16,
            {{ItemType::Silver, ItemType::NecklaceBase}, {ItemType::Diamond, ItemType::Diamond_2}},
            {1, 2}},
        Recipe{"CrownTable",
               ItemType::CrownJewelry,
               17,
               {{ItemType::Gold, ItemType::CrownBase},
                {ItemType::Diamond, ItemType::Diamond_2},
                {ItemType::Stone, ItemType::Stone_2}},
               {2, 1, 1}}),
    [](const ::testing::TestParamInfo<Recipe>& info) { return info.param.table; });

TEST_F(ProductionSceneTest, RunsTheSystemsInTheirOrderAndHasABasket) {
    LaunchParked();
    std::vector<std::string> order;
    // Keeps only the five listed names, in child order. Other children may stand between them
    // without failing the test, but a missing, repeated or swapped system changes the vector.
    for (const auto& child : Node("States/Gameplay").Children()) {
        const std::string& name = child->Name();
        for (const char* system :
             {"ItemSelectionSystem", "JewelryProductionSystem", "ConveyorWorkSystem",
              "JewelrySelectionSystem", "BasketDropSystem"}) {
            if (name == system) {
                order.push_back(name);
            }
        }
    }
    EXPECT_EQ(order, (std::vector<std::string>{"ItemSelectionSystem", "JewelryProductionSystem",
                                               "ConveyorWorkSystem", "JewelrySelectionSystem",
                                               "BasketDropSystem"}));
    auto* basket = Node("Basket").GetComponent<BasketComponent>();
    ASSERT_NE(basket, nullptr);
    EXPECT_EQ(basket->DropPoint(), &Node("Basket/dropPoint"));
}

TEST_F(ProductionSceneTest, TheRoadOfOneRingFromTheSourcesToThePlayersHands) {
    LaunchParked();
    for (const char* station : {"RingTable", "StoneSource", "GoldSource"}) {
        Open(station);
    }
    // Exactly enough room for the one gold and the one stone a ring needs.
    Game().playerCapacity = 2;
    // Leaves the current volume and lets two physics steps pass before entering the next, so that
    // each arrival counts as a fresh entry.
    const auto walkTo = [this](const std::string& point) {
        StandAside();
        Steps(2);
        StandAt(point);
    };
    walkTo("GoldSource/triggerPoint");
    RunFor(0.6);
    // The cooldown is the pick-up's, not the source's: the stone comes a second after the gold.
    walkTo("StoneSource/triggerPoint");
    RunFor(1);
    // The order matters in this comparison: the gold was picked up first and so comes first in the
    // stack.
    EXPECT_EQ(CarriedKinds(), (std::vector<ItemType>{ItemType::Gold, ItemType::Stone}));

    walkTo("RingTable/triggerConveyorPoint");
    RunFor(3);
    EXPECT_TRUE(Game().itemList.Empty());
    TableComponent& table = Table("RingTable");
    // SlotForRaw finds the slot by what goes in, while its Item list holds what came out: the Gold
    // slot now contains a Ring and the Stone slot a Stone_2.
    EXPECT_EQ(Kinds(table.SlotForRaw(ItemType::Gold)->Item), std::vector<ItemType>{ItemType::Ring});
    EXPECT_EQ(Kinds(table.SlotForRaw(ItemType::Stone)->Item),
              std::vector<ItemType>{ItemType::Stone_2});

    walkTo("RingTable/productionPoint");
    // The wait is built from playerProduction, so it follows the game data if the production time
    // is changed; 0.6 seconds are left on top for the rest.
    RunFor(Game().playerProduction + 0.6);
    EXPECT_EQ(Kinds(table.JewelryList()), std::vector<ItemType>{ItemType::RingJewelry});
    RunFor(1);
    walkTo("RingTable/triggerJewelryPoint");
    RunFor(0.2);
    EXPECT_EQ(CarriedKinds(), std::vector<ItemType>{ItemType::RingJewelry});
    // Together with the check above, this shows that the ring moved from the table to the player
    // and is not listed in both.
    EXPECT_TRUE(table.JewelryList().empty());
}

}  // namespace
}  // namespace production_test
