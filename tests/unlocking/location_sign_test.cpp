#include "game/unlocking/location_sign.h"

#include <gtest/gtest.h>

#include "game/unlocking/unlock_location_component.h"
#include "game/world/fit_to_text.h"
#include "host/scene/node.h"
#include "host/ui/ui_label.h"
#include "host/ui/ui_rect.h"
#include "host/view/camera.h"
#include "host/view/view_module.h"
#include "support/workshop_fixture.h"

namespace unlocking_test {
namespace {

using LocationSignTest = testing_support::WorkshopTest;

// The closed hall's sign says what is left to pay, stays whole on the screen while the player is
// by hall 2, leaves the view in the far corner, and goes with the cover once the hall is bought.
TEST_F(LocationSignTest, ShowsWhatIsLeftToPayUntilTheHallOpens) {
    Launch();
    host::Node& sign = Node("Hall2/locationClose/sign");
    const auto& price = At<host::UiLabel>("Hall2/locationClose/sign/Price");
    auto& hall = At<UnlockLocationComponent>("Hall2");
    EXPECT_EQ(price.text, std::to_string(hall.GetPrice()));

    hall.SetPrice(17);
    Frames(1);
    EXPECT_EQ(price.text, "17");

    const glm::vec2 screen = engine->Screen().size;
    const auto areaAt = [&](glm::vec3 spot) {
        PlayerNode().SetPosition(spot);
        RunFor(3);
        return sign.GetComponent<host::UiRect>()->ScreenRect(screen);
    };
    const host::UiRect::Rect byTheDoor = areaAt({-7, 0, -4});
    EXPECT_GE(byTheDoor.min.x, 0);
    EXPECT_GE(byTheDoor.min.y, 0);
    EXPECT_LE(byTheDoor.max.x, screen.x);
    EXPECT_LE(byTheDoor.max.y, screen.y);
    EXPECT_GT(areaAt({7, 0, 11}).min.x, screen.x) << "far from hall 2 the sign is out of view";

    Store(R"({"buildings":[{"Name":"Hall2","Price":0}],"openObjectNumber":12})");
    Launch();
    EXPECT_FALSE(Node("Hall2/locationClose/sign").ActiveInHierarchy());
}

// Through a fixed view from farther away (the overview) the sign shrinks as the world does,
// like the price bubble beside it, and is its own size again without it.
TEST_F(LocationSignTest, AFartherFixedViewShrinksTheSign) {
    Launch();
    PlayerNode().SetPosition({-7, 0, -4});
    RunFor(1);
    const glm::vec2 screen = engine->Screen().size;
    const auto& rect = At<host::UiRect>("Hall2/locationClose/sign");
    const auto width = [&] {
        const host::UiRect::Rect area = rect.ScreenRect(screen);
        return area.max.x - area.min.x;
    };
    const float own = width();
    auto& camera = *engine->Views().MainCamera();
    host::CameraView view;
    view.position = camera.GetNode().Position() / 0.75f;
    view.rotation = camera.GetNode().Rotation();
    view.fovYDegrees = camera.fieldOfView;
    camera.viewOverride = view;
    Frames(1);
    EXPECT_NEAR(width(), own * 0.75f, 0.5f);
    camera.viewOverride.reset();
    Frames(1);
    EXPECT_NEAR(width(), own, 0.5f);
}

// A pill grows with its number and never shrinks below its least width.
TEST_F(LocationSignTest, TheBalanceCounterIsSizedToItsNumber) {
    Launch();
    host::Node& counter = Node("ResourceScreen/Content/Money");
    auto& amount = At<host::UiLabel>("ResourceScreen/Content/Money/Amount");
    const auto* fit = counter.GetComponent<FitToText>();
    ASSERT_NE(fit, nullptr);
    float last = 0;
    for (const char* text : {"0", "216", "1000", "123456"}) {
        amount.text = text;
        FitToText::Refit(amount);
        const float width = counter.GetComponent<host::UiRect>()->size.x;
        EXPECT_GE(width, fit->minWidth) << text;
        EXPECT_GE(width, last) << text;
        last = width;
    }
    EXPECT_GT(last, fit->minWidth) << "a long number widens the pill";
}

}  // namespace
}  // namespace unlocking_test
