/*
 * Checks how ItemLoadingSystem fills the shared game->itemData and registers a report of the
 * carried stack. The first test gives the system a small table by hand, while the second loads the
 * real scene part and instantiates every template it refers to. In both, game has to be in place
 * before OnInit, since that is the call that appends the table.
 */
#include "game/world/item_loading_system.h"

#include <gtest/gtest.h>

#include <map>
#include <set>

#include "game/world/carried_stack.h"
#include "game/world/item_type_names.h"
#include "world/stack_fixture.h"

namespace items_test {
namespace {

using ItemLoadingSystemTest = StackFixture;

TEST_F(ItemLoadingSystemTest, InitAppendsTheTableInOrderAndReportsTheStack) {
    auto& system = AddSystem<ItemLoadingSystem>("ItemLoadingSystem");
    system.items = {{ItemType::Gold, {}, "icon:Gold"}, {ItemType::Stone, {}, "icon:Stone"}};
    // An entry that is there before OnInit shows that the table is appended and does not replace
    // the list: Gold and Stone must land at indexes 1 and 2.
    game->itemData.push_back({ItemType::Diamond, {}, "kept"});
    system.OnInit();
    ASSERT_EQ(game->itemData.size(), 3u);
    EXPECT_EQ(game->itemData[1].Type, ItemType::Gold);
    EXPECT_EQ(game->itemData[2].Icon, "icon:Stone");

    game->itemList.Push(Base(), MakeItem("A", ItemType::Stone_2));
    game->itemList.Push(Base(), MakeItem("B", ItemType::RingJewelry));
    const auto& sections = engine->ReportSections();
    ASSERT_EQ(sections.size(), 1u);
    EXPECT_EQ(sections[0].first, "stack");
    // The section holds a callable, and the items were pushed after OnInit, so the names can
    // appear only if the stack is read when the report is asked for. They come in push order,
    // bottom item first.
    EXPECT_EQ(sections[0].second().dump(), R"(["Stone_2","RingJewelry"])");
}

// The shipped table: every kind but None once, in enumeration order, each with the template
// named after it (carrying that kind, its price and its stack point) and its icon.
TEST_F(ItemLoadingSystemTest, TheShippedTableCoversEveryKindWithItsTemplateAndIcon) {
    engine->LoadSceneFile(std::filesystem::path(LAPIDARY_ASSETS_DIR) /
                          "scenes/parts/item_systems.json");
    auto* system = engine->GetScene().FindComponent<ItemLoadingSystem>();
    ASSERT_NE(system, nullptr);
    // This system comes out of the scene file and not from AddSystem, so game is injected by hand,
    // and before OnInit needs it.
    Ravlo::InjectionsInstaller::Inject({system}, {game});
    system->OnInit();

    // The level's sale prices (docs/level.md says why each is what it is).
    const std::map<ItemType, int> prices = {
        {ItemType::RingJewelry, 4},      {ItemType::EarringsJewelry, 12},
        {ItemType::RingJewelry_2, 12},   {ItemType::EarringsJewelry_2, 14},
        {ItemType::NecklaceJewelry, 18}, {ItemType::CrownJewelry, 24}};
    ASSERT_EQ(game->itemData.size(), 16u);
    // Counting up from Stone makes the order part of the check: entry 0 must be Stone, entry 1 the
    // next enumerator and so on, so a gap, a duplicate or a swap fails.
    int expected = static_cast<int>(ItemType::Stone);
    for (const ItemLoadingData& entry : game->itemData) {
        EXPECT_EQ(static_cast<int>(entry.Type), expected++);
        const std::string name = ToString(entry.Type);
        EXPECT_EQ(entry.Icon, "icon:" + name);
        // Stops the test on an empty reference before its name is read and it is instantiated
        // below.
        ASSERT_TRUE(entry.Prefab) << name;
        EXPECT_EQ(entry.Prefab.Name(), name);
        host::Node& made = engine->Instantiate(entry.Prefab);
        const auto* item = made.GetComponent<ItemComponent>();
        ASSERT_NE(item, nullptr) << name;
        EXPECT_EQ(item->GetItemType(), entry.Type);
        const auto price = prices.find(entry.Type);
        // Kinds missing from the price map must carry a price of 0, so a price set on a raw
        // material by mistake fails too.
        EXPECT_EQ(item->GetJewelryPrice(), price != prices.end() ? price->second : 0) << name;
        ASSERT_NE(item->StackPoint(), nullptr) << name;
        // The stack point must be a direct child of the new instance, and above its origin.
        EXPECT_EQ(item->StackPoint()->Parent(), &made);
        EXPECT_GT(item->StackPoint()->LocalPosition().y, 0) << name;
    }
    // Money is fetched from the templates by name because the loop above covers only the kinds
    // from Stone on; it needs an item and a stack point as well.
    const auto* money = engine->Instantiate(host::TemplateRef(engine->Templates().Get("Money")))
                            .GetComponent<ItemComponent>();
    ASSERT_NE(money, nullptr);
    ASSERT_NE(money->StackPoint(), nullptr);
}

}  // namespace
}  // namespace items_test
