/*
 * Covers three unrelated helpers: names for enumeration values, random floats within a range, and
 * a lookup that prefers a given object to one in the scene.
 */
#include "framework/utilities/framework_extensions.h"

#include <gtest/gtest.h>

#include "framework/support/framework_fixture.h"
#include "framework/ui/ui_manager.h"

namespace framework_test {
namespace {

using Ravlo::FrameworkExtensions;

TEST(FrameworkExtensionsTest, EnumerationMembersAreNamedAndOtherValuesReadAsNumbers) {
    EXPECT_EQ(FrameworkExtensions::GetName(Ravlo::EGamestate::ProgressShared), "ProgressShared");
    EXPECT_EQ(FrameworkExtensions::GetName(ItemType::EarringsJewelry_2), "EarringsJewelry_2");
    // No member of this enumeration has the value 0, so its digits come back instead of a name.
    EXPECT_EQ(FrameworkExtensions::GetName(static_cast<Ravlo::EGamestate>(0)), "0");
    EXPECT_EQ(FrameworkExtensions::GetNames(std::vector<ItemType>{ItemType::Gold, ItemType::Ring}),
              (std::vector<std::string>{"Gold", "Ring"}));
}

TEST(FrameworkExtensionsTest, FromMinMaxStaysInTheRange) {
    host::Random random(3);
    for (int i = 0; i < 100; ++i) {
        const float value = FrameworkExtensions::FromMinMax(random, {2.0f, 3.0f});
        // Both ends are allowed, so a draw of exactly 2 or 3 passes.
        EXPECT_GE(value, 2.0f);
        EXPECT_LE(value, 3.0f);
    }
}

using FindOrUseTest = FrameworkTest;

TEST_F(FindOrUseTest, ASetFieldWinsOverTheScene) {
    Start({{"nodes", {{{"name", "Manager"}, {"components", {{{"class", "UIManager"}}}}}}}});
    auto* found = At<Ravlo::UIManager>("Manager");
    EXPECT_EQ(FrameworkExtensions::FindOrUse<Ravlo::UIManager>(engine->GetScene(), nullptr), found);
    // Never added to the scene, so getting its address back shows that the argument was used and
    // not the scene's manager.
    Ravlo::UIManager other;
    EXPECT_EQ(FrameworkExtensions::FindOrUse(engine->GetScene(), &other), &other);
}

}  // namespace
}  // namespace framework_test
