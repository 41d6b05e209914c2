/*
 * Checks the id rules of SlotTable: an erased id stays dead while its slot is handed out again,
 * and freed slots are taken oldest first. Each test fills its own table and looks at it only
 * through the ids that Insert returned.
 */
#include "host/physics/slot_table.h"

#include <gtest/gtest.h>

#include <set>
#include <string>

namespace host {
namespace {

TEST(SlotTableTest, ErasedIdsStayDeadWhileTheirSlotIsReused) {
    SlotTable<int> table;
    const std::uint32_t first = table.Insert(1);
    ASSERT_NE(first, 0u);
    ASSERT_TRUE(table.Erase(first));
    EXPECT_FALSE(table.Erase(first));
    EXPECT_EQ(table.Find(first), nullptr);
    EXPECT_EQ(table.Find(0), nullptr);

    // One slot turned over past the generation limit: ids never repeat within a cycle and
    // are never 0.
    std::set<std::uint32_t> seen{first};
    std::uint32_t id = 0;
    // With first already in the set, these maxGeneration - 2 turns bring it to maxGeneration - 1
    // distinct ids.
    for (std::uint32_t i = 0; i + 2 < SlotTable<int>::maxGeneration; ++i) {
        id = table.Insert(static_cast<int>(i));
        ASSERT_NE(id, 0u);
        ASSERT_TRUE(seen.insert(id).second) << i;
        ASSERT_EQ(*table.Find(id), static_cast<int>(i));
        ASSERT_EQ(table.Find(first), nullptr);
        table.Erase(id);
    }
    // These turns run past the limit, where ids may repeat, so only non-zero is asked.
    for (int i = 0; i < 4; ++i) {
        id = table.Insert(i);
        ASSERT_NE(id, 0u);
        table.Erase(id);
    }
    EXPECT_EQ(table.Find(id), nullptr);
}

TEST(SlotTableTest, FreedSlotsAreReusedOldestFirstAndVisitedInSlotOrder) {
    SlotTable<char> table;
    const std::uint32_t a = table.Insert('a');
    const std::uint32_t b = table.Insert('b');
    table.Insert('c');
    table.Erase(b);
    table.Erase(a);
    const std::uint32_t d = table.Insert('d');
    // b was freed before a, so d takes b's slot, ahead of c.
    EXPECT_EQ(d & SlotTable<char>::indexMask, b & SlotTable<char>::indexMask);
    std::string order;
    table.ForEach([&](std::uint32_t, char value) { order.push_back(value); });
    EXPECT_EQ(order, "dc");
}

}  // namespace
}  // namespace host
