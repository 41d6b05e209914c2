/*
 * Runs the game on two phone screens and checks the modal panels, the world labels and the control
 * of panels by keyboard or gamepad. The fixture launches with a prepared save, brings panels up by
 * standing on spots or clicking, and measures their rectangles in screen pixels. Panels animate
 * and close over time, so the tests wait before measuring or before opening the next one. Menu
 * keys are written straight into the input state for a single frame.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "framework/ui/hud_area.h"
#include "game/production/table_label_follow.h"
#include "game/world/modal_panel_component.h"
#include "game/world/panel_navigation_system.h"
#include "game/world/settings_system.h"
#include "host/input/input_module.h"
#include "host/ui/ui_button.h"
#include "host/ui/ui_label.h"
#include "host/ui/ui_rect.h"
#include "support/workshop_fixture.h"

namespace world_test {
namespace {

// Hall 1 bought, nobody hired yet (the desk's seller is offered), money to spend.
const char* const kHallOne =
    R"({"gameLaunch":true,"tutorial":7,"startPack":50,"resources":[{"Type":0,"Amount":5000}],)"
    R"("openObjectNumber":6,"buildings":[{"Name":"CashDesk1","Price":0},)"
    R"({"Name":"RingTable","Price":0},{"Name":"StoneSource","Price":0},)"
    R"({"Name":"GoldSource","Price":0},{"Name":"SilverSource","Price":0},)"
    R"({"Name":"EarringsTable","Price":0}]})";

// A screen to test on: its size in pixels and the margins that the notch and home bar take from
// the safe area.
struct PanelPhone {
    const char* name;
    glm::vec2 size;
    glm::vec4 insets;  // top, right, bottom, left
};

// On the second phone the safe area runs from y = 59 to 844 - 34 = 810, while the first has no
// margins and can use its full height.
const PanelPhone kPhones[] = {{"360x640", {360, 640}, {0, 0, 0, 0}},
                              {"390x844 with a notch", {390, 844}, {59, 0, 34, 0}}};

class PanelScreensTest : public testing_support::WorkshopTest {
protected:
    // Stores the save first so that Launch reads it, and hands the screen fitting to Launch so
    // that it is part of the start.
    void LaunchOn(const PanelPhone& screen) {
        Store(kHallOne);
        Launch(2, [&] { engine->Screen().Fit(screen.size, screen.insets); });
    }
    // The panel that is up, once its pop-in is over.
    ModalPanelComponent* ShownPanel() {
        RunFor(0.8);
        // The last entry of the snapshot is taken as the panel on show, and null is returned when
        // there is none, so callers have to check before using it.
        const auto shown = ModalPanelComponent::Hashset(*engine).Snapshot();
        return shown.empty() ? nullptr : shown.back();
    }
    static bool Inside(const host::UiRect::Rect& rect, const host::ScreenInfo& screen) {
        // Half a pixel of slack on every side keeps rounding in the layout from failing a panel
        // that sits right on the edge.
        constexpr float slack = 0.5f;
        return rect.min.x >= screen.safeMin.x - slack && rect.min.y >= screen.safeMin.y - slack &&
               rect.max.x <= screen.safeMax.x + slack && rect.max.y <= screen.safeMax.y + slack;
    }
    // The panel's card and every one of its buttons lie inside the safe area.
    void ExpectInside(const ModalPanelComponent& panel) {
        const host::ScreenInfo& screen = engine->Screen();
        const auto* card = panel.GetNode().GetComponent<host::UiRect>();
        // A failed ASSERT leaves only this helper, not the test that called it, so the test goes
        // on with its next step.
        ASSERT_NE(card, nullptr);
        EXPECT_TRUE(Inside(card->ScreenRect(screen.size), screen)) << panel.GetNode().Name();
        const auto buttons = panel.GetNode().GetComponentsInChildren<host::UiButton>();
        EXPECT_FALSE(buttons.empty());
        for (const host::UiButton* button : buttons) {
            const auto rect =
                button->GetNode().GetComponent<host::UiRect>()->ScreenRect(screen.size);
            EXPECT_TRUE(Inside(rect, screen))
                << panel.GetNode().Name() << "/" << button->GetNode().Name() << " at " << rect.min.x
                << "," << rect.min.y << " .. " << rect.max.x << "," << rect.max.y;
        }
    }
    // Takes the key as a pointer to a member of Menu, holds it for exactly one frame and then
    // clears the whole menu state. Clearing everything also releases open when PressMenuKey has
    // set it.
    void Press(bool host::InputState::Menu::*key) {
        engine->Input().State().menu.*key = true;
        Frames(1);
        engine->Input().State().menu = {};
    }
    // Escape and the pad's Start: back and open at once.
    void PressMenuKey() {
        // Set before Press runs its frame, so the game sees open and back in the same frame.
        engine->Input().State().menu.open = true;
        Press(&host::InputState::Menu::back);
    }
};

// The upgrade panel, the hire panel and the settings, each with every button, on a small phone
// and on a tall one whose notch and home bar take 59 and 34 pixels.
TEST_F(PanelScreensTest, EveryPanelAndItsButtonsLieInsideTheSafeArea) {
    for (const PanelPhone& screen : kPhones) {
        SCOPED_TRACE(screen.name);
        LaunchOn(screen);
        StandAt("StoneSource/UpgradeSpot");
        ModalPanelComponent* upgrades = ShownPanel();
        ASSERT_NE(upgrades, nullptr) << "the upgrade panel";
        ExpectInside(*upgrades);
        // Leaves the spot before the next panel is opened, so that ShownPanel does not return the
        // upgrade panel again.
        StandAside();
        StandAt("CashDesk1/Seller/hireSpot");
        ModalPanelComponent* hire = ShownPanel();
        ASSERT_NE(hire, nullptr) << "the hire panel";
        ExpectInside(*hire);
        StandAside();
        // Gives the hire panel time to close before the gear is clicked.
        RunFor(0.8);
        At<host::UiButton>("SettingsScreen/Content/Gear").Click();
        ModalPanelComponent* settings = ShownPanel();
        ASSERT_NE(settings, nullptr) << "the settings";
        ExpectInside(*settings);
        At<host::UiButton>("SettingsScreen/Content/Panel/StartOver").Click();
        Frames(1);
        // The buttons are collected anew on every call, so what the click brought up is measured
        // as well.
        ExpectInside(*settings);  // with its question to start over
    }
}

// The tables' labels over the back row and the price bubbles keep off the money counter and
// the gear, wherever the player walks in hall 1.
TEST_F(PanelScreensTest, NoWorldLabelOverlapsTheStrip) {
    for (const PanelPhone& screen : kPhones) {
        SCOPED_TRACE(screen.name);
        LaunchOn(screen);
        const glm::vec2 size = engine->Screen().size;
        // The strip is measured once before the walk; the labels are measured again at every spot,
        // because they follow points in the world.
        std::vector<host::UiRect::Rect> strip;
        for (const Ravlo::HudArea* area : Ravlo::HudArea::Hashset(*engine).Snapshot()) {
            strip.push_back(area->GetNode().GetComponent<host::UiRect>()->ScreenRect(size));
        }
        ASSERT_EQ(strip.size(), 2u) << "the money counter and the gear";
        int labels = 0;
        for (const char* spot :
             {"RingTable/triggerConveyorPoint", "EarringsTable/triggerJewelryPoint",
              "StoneSource/UpgradeSpot", "CashDesk1/triggerPoint"}) {
            StandAt(spot);
            RunFor(1.5);
            for (TableLabelFollow* follow : engine->GetScene().FindComponents<TableLabelFollow>()) {
                const auto* text = follow->GetNode().GetComponent<host::UiLabel>();
                // Labels that are switched off cannot cover anything, so they are neither compared
                // nor counted.
                if (text == nullptr || !text->Enabled()) {
                    continue;
                }
                ++labels;
                const auto rect = follow->GetNode().GetComponent<host::UiRect>()->ScreenRect(size);
                for (const host::UiRect::Rect& hud : strip) {
                    // Two rectangles overlap only if they do so on both axes. The comparisons are
                    // strict, so a label ending at x = 100 beside a counter starting at x = 100
                    // merely touches it.
                    const bool overlaps = rect.min.x < hud.max.x && rect.max.x > hud.min.x &&
                                          rect.min.y < hud.max.y && rect.max.y > hud.min.y;
                    EXPECT_FALSE(overlaps) << spot << ": " << follow->GetNode().Path();
                }
            }
        }
        // Without this the test would pass if no label had been showing at any of the spots.
        EXPECT_GT(labels, 0) << "the back row's labels were seen";
    }
}

// The keyboard or gamepad alone buys an upgrade and a hire, and opens, works and closes the
// settings: a focused button, confirm, next, back, and the menu key.
TEST_F(PanelScreensTest, PanelsAnswerTheKeyboardAndTheGamepad) {
    LaunchOn(kPhones[0]);
    const auto* navigation = &System<PanelNavigationSystem>();
    EXPECT_EQ(navigation->Focused(), nullptr);
    EXPECT_FALSE(engine->Input().State().menuShown);

    StandAt("StoneSource/UpgradeSpot");
    ASSERT_NE(ShownPanel(), nullptr);
    EXPECT_TRUE(engine->Input().State().menuShown) << "Escape now closes the panel";
    ASSERT_NE(navigation->Focused(), nullptr);
    EXPECT_EQ(navigation->Focused()->GetNode().Name(), "0") << "the first upgrade";
    EXPECT_FALSE(navigation->Focused()->focused) << "no rim before a key is used";
    // Remembered so that the purchase is seen to cost money, and not just to raise the level.
    const int before = Balance();
    Press(&host::InputState::Menu::confirm);
    EXPECT_TRUE(navigation->Focused()->focused);
    EXPECT_EQ(Player().playerUpgrades[0], 1);
    EXPECT_LT(Balance(), before);
    // Two steps move the focus from button 0 over 1 to 2. The button names match the indexes in
    // playerUpgrades, so the next confirm raises the third entry and leaves the middle one at 0.
    Press(&host::InputState::Menu::next);
    Press(&host::InputState::Menu::next);
    EXPECT_EQ(navigation->Focused()->GetNode().Name(), "2");
    Press(&host::InputState::Menu::confirm);
    EXPECT_EQ(Player().playerUpgrades, (std::vector<int>{1, 0, 1}));
    Press(&host::InputState::Menu::back);
    // The closing panel needs time to leave the set of shown panels before that set is expected to
    // be empty.
    RunFor(0.8);
    EXPECT_TRUE(ModalPanelComponent::Hashset(*engine).Snapshot().empty()) << "back closed it";
    EXPECT_EQ(navigation->Focused(), nullptr);
    EXPECT_FALSE(engine->Input().State().menuShown);

    StandAside();
    StandAt("CashDesk1/Seller/hireSpot");
    ASSERT_NE(ShownPanel(), nullptr);
    Press(&host::InputState::Menu::confirm);
    ASSERT_EQ(Player().assistants.size(), 1u);
    EXPECT_EQ(Player().assistants[0].assistantName, "Seller");

    // The hire panel has to be gone first: with a panel up, the menu key's back would close that
    // one instead of opening the settings.
    StandAside();
    RunFor(0.8);
    PressMenuKey();
    ASSERT_NE(ShownPanel(), nullptr);
    EXPECT_TRUE(Node("SettingsScreen/Content/Panel").ActiveSelf()) << "the menu key opened it";
    ASSERT_NE(navigation->Focused(), nullptr);
    EXPECT_EQ(navigation->Focused()->GetNode().Name(), "Sound");
    EXPECT_TRUE(navigation->Focused()->focused) << "opened by a key, the rim shows at once";
    Press(&host::InputState::Menu::confirm);
    // Sound was the focused button, so confirm toggled it off, just as a click would.
    EXPECT_FALSE(System<SettingsSystem>().Settings().sound);
    Press(&host::InputState::Menu::previous);  // wraps round to the last button
    PressMenuKey();
    RunFor(0.8);
    EXPECT_FALSE(Node("SettingsScreen/Content/Panel").ActiveSelf()) << "and closed it again";
    // Presses back without open while nothing is showing, which tells the plain back key apart
    // from the menu key that sends both.
    Press(&host::InputState::Menu::back);
    RunFor(0.8);
    EXPECT_FALSE(Node("SettingsScreen/Content/Panel").ActiveSelf()) << "back alone opens nothing";
}

}  // namespace
}  // namespace world_test
