/*
 * Follows one entry of a repository keyed by class through a refused override, creation, a refused
 * second creation, replacement and removal. The differing numbers tell which object is stored
 * after each step.
 */
#include "framework/utilities/type_repository.h"

#include <gtest/gtest.h>

namespace {

struct Base {
    virtual ~Base() = default;
    int value = 0;
};
struct Left : Base {};
struct Right : Base {};

std::shared_ptr<Left> MakeLeft(int value) {
    auto left = std::make_shared<Left>();
    left->value = value;
    return left;
}

TEST(TypeRepositoryTest, ValuesAreStoredOncePerClassAndReplacedOnlyWhenPresent) {
    Ravlo::TypeRepository<Base> repository;
    repository.OverrideData(MakeLeft(1));  // nothing to override yet
    EXPECT_FALSE(repository.HasType<Left>());

    repository.TryCreateData(MakeLeft(2));
    repository.TryCreateData(MakeLeft(3));  // already there
    ASSERT_TRUE(repository.HasType<Left>());
    EXPECT_EQ(repository.Get<Left>()->value, 2);
    // Right shares its base with Left, yet storing a Left doesn't make it present.
    EXPECT_FALSE(repository.HasType<Right>());
    EXPECT_EQ(repository.Get<Right>(), nullptr);

    repository.OverrideData(MakeLeft(4));
    EXPECT_EQ(repository.Get<Left>()->value, 4);
    // The type argument picks the entry, so a null pointer is enough to remove it.
    repository.Remove<Left>(nullptr);
    EXPECT_FALSE(repository.HasType<Left>());
}

}  // namespace
