/*
 * Checks access to registered classes by name: finding fields, creating components and assets, and
 * reading field values as JSON, all without starting an engine.
 */
#include "framework/utilities/reflection_extensions.h"

#include <gtest/gtest.h>

#include "framework/pooling/pool.h"
#include "framework/support/framework_fixture.h"
#include "game/world/resource_ui_screen.h"

namespace framework_test {
namespace {

TEST(ReflectionExtensionsTest, FieldsAreFoundByNameOnTheClassOrItsBases) {
    using Ravlo::ReflectionExtensions;
    EXPECT_NE(ReflectionExtensions::GetFieldRecursive("ResourceUIScreen", "resourcesUI"), nullptr);
    EXPECT_NE(ReflectionExtensions::GetFieldRecursive("ResourceUIScreen", "useBackground"),
              nullptr);
    EXPECT_NE(ReflectionExtensions::GetFieldRecursive("Pool", "poolTime"), nullptr);
    EXPECT_EQ(ReflectionExtensions::GetFieldRecursive("ResourceUIScreen", "missing"), nullptr);
    // With true as the third argument the base classes are left out, so type is not found on
    // ResourceUIScreen.
    EXPECT_EQ(ReflectionExtensions::GetFieldRecursive("ResourceUIScreen", "type", true), nullptr);
    EXPECT_EQ(ReflectionExtensions::GetFieldRecursive("NoSuchClass", "type"), nullptr);

    auto screen = ReflectionExtensions::CreateComponent("ResourceUIScreen");
    ASSERT_NE(dynamic_cast<Ravlo::ResourceUIScreen*>(screen.get()), nullptr);
    // A field is read as its current JSON value, here the default of a new screen; an unknown name
    // gives an empty result.
    EXPECT_EQ(ReflectionExtensions::FetchField(*screen, "getScreenFromChild"), Json(true));
    EXPECT_FALSE(ReflectionExtensions::FetchField(*screen, "missing"));

    auto pool = ReflectionExtensions::CreateAsset("Pool");
    ASSERT_NE(pool, nullptr);
    // The value is set on the C++ member, so reading 5 back by name shows that the object itself
    // is read.
    static_cast<Ravlo::Pooling::Pool&>(*pool).capacity = 5;
    EXPECT_EQ(ReflectionExtensions::FetchField(*pool, "capacity"), Json(5));
    EXPECT_EQ(ReflectionExtensions::CreateComponent("NoSuchClass"), nullptr);
}

}  // namespace
}  // namespace framework_test
