#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <string>
#include <vector>

#include "game/autoplay/autoplay_system.h"
#include "game/autoplay/invariant_check_system.h"
#include "host/input/input_module.h"
#include "support/workshop_fixture.h"

namespace {

class AutoplaySystemTest : public testing_support::WorkshopTest {
protected:
    void SetUp() override {
        WorkshopTest::SetUp();
        autoplay = true;
        checkInvariants = true;
    }

    AutoplaySystem& Bot() const { return System<AutoplaySystem>(); }
    // Where the design events name `first` before `second`.
    bool Before(const std::string& first, const std::string& second) const {
        const std::vector<std::string> events = DesignEvents();
        const auto a = std::find(events.begin(), events.end(), first);
        const auto b = std::find(events.begin(), events.end(), second);
        return a != events.end() && b != events.end() && a < b;
    }
};

// From a new save the bot takes the start pack, follows the pointer through the first four
// purchases and the first sale, buys on in the opening order and presses the upgrade panel's
// buttons: all through the stick and taps, with no law broken on the way.
TEST_F(AutoplaySystemTest, PlaysANewSaveThroughTheTutorialToTheFirstUpgrade) {
    Launch();
    const bool reached = RunUntil(
        [this] {
            return Player().openObjectNumber >= 6 && !Player().playerUpgrades.empty() &&
                   Player().playerUpgrades[0] >= 1;
        },
        600);
    ASSERT_TRUE(reached) << "errand " << static_cast<int>(Bot().CurrentErrand());
    EXPECT_EQ(Player().tutorial, 6);
    EXPECT_EQ(Player().startPack, 50);
    for (const auto& [first, second] : std::vector<std::pair<std::string, std::string>>{
             {"CashDesk1_unlocked", "RingTable_unlocked"},
             {"RingTable_unlocked", "StoneSource_unlocked"},
             {"StoneSource_unlocked", "GoldSource_unlocked"},
             {"tutorial_step5_firstIncome", "tutorial_step6_locationOpen"},
             {"SilverSource_unlocked", "EarringsTable_unlocked"},
             {"EarringsTable_unlocked", "upgrade_player_capacity_1"}}) {
        EXPECT_TRUE(Before(first, second)) << first << " before " << second;
    }
    EXPECT_FALSE(System<InvariantCheckSystem>().Broken());
    EXPECT_TRUE(Bot().Active());
}

// A key, a touch or a tilted gamepad stick hands the stick back at once, and the bot lets go.
TEST_F(AutoplaySystemTest, APersonTakesOverWithAKeyATouchOrTheGamepad) {
    const std::vector<std::pair<const char*, std::function<void(host::InputState&)>>> cases = {
        {"key", [](host::InputState& input) { input.keys.w = true; }},
        {"touch", [](host::InputState& input) { input.pointer.pressed = true; }},
        {"gamepad",
         [](host::InputState& input) {
             input.gamepad.connected = true;
             input.gamepad.leftStick = {0, 0.8f};
         }},
    };
    for (const auto& [name, act] : cases) {
        SCOPED_TRACE(name);
        Launch();
        RunFor(1);
        ASSERT_TRUE(engine->Input().Override().has_value());  // walking to the start pack
        act(engine->Input().State());
        engine->Frame();
        EXPECT_FALSE(Bot().Active());
        EXPECT_FALSE(engine->Input().Override().has_value());
        engine->Input().State() = host::InputState{};
        RunFor(1);
        EXPECT_FALSE(engine->Input().Override().has_value());
    }
}

// Without --autoplay the bot never touches the stick.
TEST_F(AutoplaySystemTest, InertWithoutTheFlag) {
    autoplay = false;
    Launch();
    RunFor(5);
    EXPECT_FALSE(Bot().Active());
    EXPECT_FALSE(engine->Input().Override().has_value());
    EXPECT_EQ(Player().startPack, 0);
}

}  // namespace
