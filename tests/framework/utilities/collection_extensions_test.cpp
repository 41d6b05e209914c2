/*
 * Pins what Push does to a list at, below and above its limit, and which elements GetRandom may
 * return. Push runs through a table of cases, while GetRandom is drawn from repeatedly and the
 * distinct values are collected, so both a missing and an unwanted value show up.
 */
#include "framework/utilities/collection_extensions.h"

#include <gtest/gtest.h>

#include <set>
#include <string>

namespace {

using Ravlo::CollectionExtensions;

TEST(CollectionExtensionsTest, PushAppendsUntilFullThenDropsTheFirst) {
    struct Case {
        std::vector<std::string> list;
        int maxCount;
        std::vector<std::string> expected;
    };
    const Case cases[] = {
        {{"a", "b"}, 3, {"a", "b", "d"}},
        {{"a", "b", "c"}, 3, {"b", "c", "d"}},
        {{"a", "b", "c", "e"}, 3, {"b", "c", "d", "e"}},  // only the first maxCount take part
        {{"a"}, 1, {"d"}},
        {{"a"}, 0, {"a"}},
    };
    // Copied by value because Push changes the list in place and the table is const.
    for (Case c : cases) {
        CollectionExtensions::Push(c.list, std::string("d"), c.maxCount);
        EXPECT_EQ(c.list, c.expected) << c.maxCount;
    }
}

TEST(CollectionExtensionsTest, GetRandomDrawsOnlyFromTheAskedRange) {
    host::Random random(7);
    std::vector<int> items = {0, 1, 2, 3, 4};
    std::set<int> seen;
    for (int i = 0; i < 200; ++i) {
        // Each item equals its own position and -1 is no position, so a match proves that the
        // index was written.
        int index = -1;
        const int* item = CollectionExtensions::GetRandom(random, items, index, 2, 0);
        ASSERT_NE(item, nullptr);
        EXPECT_EQ(*item, index);
        seen.insert(*item);
    }
    EXPECT_EQ(seen, (std::set<int>{2, 3, 4}));
    EXPECT_NE(CollectionExtensions::GetRandom(random, items), nullptr);

    std::vector<int> empty;
    EXPECT_EQ(CollectionExtensions::GetRandom(random, empty), nullptr);
    // Leaving out five of five items, or six, leaves no range to draw from, and the result is
    // null.
    EXPECT_EQ(CollectionExtensions::GetRandom(random, items, 5, 0), nullptr);
    EXPECT_EQ(CollectionExtensions::GetRandom(random, items, 0, 6), nullptr);
}

}  // namespace
