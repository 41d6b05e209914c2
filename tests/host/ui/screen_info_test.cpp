#include <gtest/gtest.h>

#include "host/ui/screen_info.h"

namespace {

// Insets in CSS order make the safe area; insets past the screen leave an empty one in its
// middle rather than a rectangle turned inside out.
TEST(ScreenInfoTest, InsetsMakeTheSafeArea) {
    struct Case {
        glm::vec4 insets;
        glm::vec2 min;
        glm::vec2 max;
    };
    const Case cases[] = {
        {{0, 0, 0, 0}, {0, 0}, {390, 844}},       {{59, 0, 34, 0}, {0, 59}, {390, 810}},
        {{10, 20, 30, 40}, {40, 10}, {370, 814}}, {{-5, 0, 0, -5}, {0, 0}, {390, 844}},
        {{500, 0, 500, 0}, {0, 422}, {390, 422}},
    };
    for (const Case& c : cases) {
        host::ScreenInfo screen;
        screen.Fit({390, 844}, c.insets);
        EXPECT_EQ(screen.size, glm::vec2(390, 844));
        EXPECT_EQ(screen.safeMin, c.min) << c.insets.x << "," << c.insets.z;
        EXPECT_EQ(screen.safeMax, c.max) << c.insets.x << "," << c.insets.z;
    }
}

}  // namespace
