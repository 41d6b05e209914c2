#include "game/unlocking/upgrade_ui_system.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "game/indicators/bubble_ui_system.h"
#include "host/app/run_report.h"
#include "host/app/script_player.h"
#include "host/input/input_module.h"
#include "host/store/haptics.h"
#include "host/tween/tween_engine.h"
#include "support/workshop_fixture.h"

namespace unlock_test {
namespace {

constexpr const char* kSpot = "StoneSource/UpgradeSpot";

// The first four objects bought and paid for, by a player past the tutorial (whose steps would
// add their own design events).
std::string Record(int money, const std::string& levels) {
    return R"({"gameLaunch":true,"tutorial":7,"resources":[{"Type":0,"Amount":)" +
           std::to_string(money) +
           R"(}],"buildings":[{"Name":"CashDesk1","Price":0},{"Name":"RingTable","Price":0},)"
           R"({"Name":"StoneSource","Price":0},{"Name":"GoldSource","Price":0}],)"
           R"("assistants":[],"playerUpgrades":)" +
           levels + R"(,"startPack":50,"openObjectNumber":4})";
}

class UpgradeUISystemTest : public testing_support::WorkshopTest {
protected:
    void Begin(int money, const std::string& levels) {
        Store(Record(money, levels));
        Launch();
        StandAside();
        Steps(2);
    }

    // Plays script steps to their end, as --script does.
    void Play(const std::string& steps) {
        host::ScriptPlayer script = host::ScriptPlayer::FromJson(steps, "test script");
        ASSERT_FALSE(script.Validate(*engine));
        while (!script.Finished()) {
            script.Tick(*engine);
            engine->Frame();
        }
        ASSERT_FALSE(script.Failed()) << script.Errors().front();
    }

    // Onto the spot, the panel popped in and settled.
    void OpenPanel() {
        StandAt(kSpot);
        RunFor(0.6);
        ASSERT_NE(Panel(), nullptr);
    }

    UpgradeUISystem& Shop() const { return System<UpgradeUISystem>(); }
    // Open and closing panels.
    const std::vector<std::shared_ptr<UpgradeUIData>>& Panels() const { return Shop().Upgrades(); }
    // The panel that answers for the spot now (not one popping out).
    UpgradeUIComponent* Panel() const {
        for (const auto& panel : Panels()) {
            if (!panel->Closing) {
                return panel->Component.Get();
            }
        }
        return nullptr;
    }
    void Press(const std::string& button) {
        Node("UpgradePanel/" + button).GetComponent<host::UiButton>()->Click();
    }
    bool Affordable(std::size_t index) const {
        const UpgradeUIComponent& panel = *Panel();
        return panel.UpgradeButtonImage()[index]->color == panel.ButtonSprite()[1].color;
    }
    bool FullStackBubble() const {
        const auto* bubbles = engine->GetScene().FindComponent<BubbleUISystem>();
        for (const auto& bubble : bubbles->Bubbles()) {
            if (bubble->Type == BubbleUIType::Player) {
                return true;
            }
        }
        return false;
    }
    std::string Price(std::size_t index) const { return Panel()->PriceTexts()[index]->text; }
    // Metres per second over half a second (25 physics steps) of the stick held forward, once
    // the player has turned, along a free stretch of hall 1's floor.
    float MeasuredSpeed() {
        StandAside();
        Steps(2);
        engine->Input().SetOverride(glm::vec2(0, 1));
        Steps(3);
        const glm::vec3 from = Node("Player").Position();
        Steps(25);
        const glm::vec3 to = Node("Player").Position();
        engine->Input().SetOverride(glm::vec2(0));
        Steps(2);
        return glm::distance(from, to) / 0.5f;
    }
};

// The first purchase as a player makes it: a stone in hand ("MAX"), walk onto the spot, press
// the capacity button.
TEST_F(UpgradeUISystemTest, BuyingCapacityWithSixty) {
    Begin(60, "[0,0,0]");
    Play(R"([{"walkTo": "StoneSource/triggerPoint"}, {"wait": 1.5},
             {"walkTo": "StoneSource/UpgradeSpot"}, {"wait": 0.6}])");
    ASSERT_NE(Panel(), nullptr);
    EXPECT_TRUE(FullStackBubble());
    for (std::size_t i = 0; i < 3; ++i) {
        EXPECT_EQ(Price(i), "50") << i;
        EXPECT_TRUE(Affordable(i)) << i;
    }
    const int vibrations = heard.vibrations;
    const std::size_t pulses = engine->GetHaptics().Pulses().size();
    Play(R"([{"click": "UpgradePanel/0"}, {"wait": 0.1}])");

    EXPECT_EQ(Balance(), 10);
    EXPECT_EQ(Player().playerUpgrades, (std::vector<int>{1, 0, 0}));
    EXPECT_EQ(Game().playerCapacity, 2);
    EXPECT_FALSE(FullStackBubble()) << "one stone no longer fills the stack";
    EXPECT_EQ(Price(0), "75");
    EXPECT_FLOAT_EQ(Panel()->ProgressImage()[0]->fillAmount, 0.22f);
    for (std::size_t i = 0; i < 3; ++i) {
        EXPECT_FALSE(Affordable(i)) << i;
    }
    EXPECT_EQ(DesignEvents(), std::vector<std::string>{"upgrade_player_capacity_1"});
    EXPECT_EQ(heard.payments, std::vector<int>{50});
    EXPECT_EQ(heard.vibrations, vibrations + 1);
    ASSERT_EQ(engine->GetHaptics().Pulses().size(), pulses + 1);
    EXPECT_EQ(engine->GetHaptics().Pulses().back().kind, host::HapticKind::RigidImpact);
    EXPECT_NE(StoredRecord().find(R"("playerUpgrades":[1,0,0])"), std::string::npos);

    const auto report = host::RunReport::Build(*engine, {});
    EXPECT_EQ(report["upgrades"], host::Json::parse("[1,0,0]"));
    EXPECT_EQ(report["capacity"], 2);
    EXPECT_FLOAT_EQ(report["speed"].get<float>(), 6.0f);
    EXPECT_FLOAT_EQ(report["production"].get<float>(), 2.0f);
}

// Every fifth level the bar starts empty in the next colour over the one just completed; the
// colours go round.
TEST_F(UpgradeUISystemTest, TheLevelBarByTier) {
    Begin(0, "[0,0,0]");
    OpenPanel();
    UpgradeUIComponent& panel = *Panel();
    const std::size_t colours = panel.ProgressSprite().size();
    ASSERT_GE(colours, 2u);
    struct Case {
        int level;
        std::size_t back;
        std::size_t front;
        float fill;
        const char* price;
    };
    const int lap = 5 * static_cast<int>(colours);
    const Case cases[] = {{0, 0, 1, 0.0f, "50"},     {1, 0, 1, 0.22f, "75"},
                          {3, 0, 1, 0.6f, "125"},    {4, 0, 1, 0.78f, "150"},
                          {5, 1, 2, 0.0f, "175"},    {lap - 1, colours - 1, 0, 0.78f, nullptr},
                          {lap, 0, 1, 0.0f, nullptr}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.level);
        Shop().UpdateInformation(panel, {c.level, 0, 0});
        EXPECT_EQ(panel.ProgressBackImage()[0]->color, panel.ProgressSprite()[c.back].color);
        EXPECT_EQ(panel.ProgressImage()[0]->color, panel.ProgressSprite()[c.front].color);
        EXPECT_FLOAT_EQ(panel.ProgressImage()[0]->fillAmount, c.fill);
        if (c.price != nullptr) {
            EXPECT_EQ(Price(0), c.price);
        }
    }
}

TEST_F(UpgradeUISystemTest, SpeedFromLevelFourToFive) {
    Begin(150, "[0,4,0]");
    OpenPanel();
    EXPECT_EQ(Price(1), "150");
    Press("1");
    const UpgradeUIComponent& panel = *Panel();
    EXPECT_EQ(Balance(), 0);
    EXPECT_EQ(Price(1), "175");
    EXPECT_FLOAT_EQ(panel.ProgressImage()[1]->fillAmount, 0.0f);
    EXPECT_EQ(panel.ProgressBackImage()[1]->color, panel.ProgressSprite()[1].color);
    EXPECT_EQ(panel.ProgressImage()[1]->color, panel.ProgressSprite()[2].color);
    EXPECT_FLOAT_EQ(Game().playerSpeed, 6.5f);
    EXPECT_EQ(DesignEvents(), std::vector<std::string>{"upgrade_player_speed_5"});
}

// At level 38 a crafting step takes 0.1 s; levels above still cost and count, and change
// nothing.
TEST_F(UpgradeUISystemTest, ProductionStopsAtATenthOfASecond) {
    Begin(10000, "[0,0,37]");
    OpenPanel();
    Press("2");
    EXPECT_FLOAT_EQ(Game().playerProduction, 0.1f);
    Press("2");
    EXPECT_FLOAT_EQ(Game().playerProduction, 0.1f);
    EXPECT_EQ(Player().playerUpgrades[2], 39);
    EXPECT_EQ(heard.payments, (std::vector<int>{975, 1000}));
    EXPECT_EQ(DesignEvents(), (std::vector<std::string>{"upgrade_player_production_38",
                                                        "upgrade_player_production_39"}));
}

// A level at the highest a record may hold buys nothing more: the money stays, no event.
TEST_F(UpgradeUISystemTest, ALevelAtTheCapBuysNothingMore) {
    Begin(100000, "[1000,0,0]");
    OpenPanel();
    EXPECT_EQ(Price(0), "25050");
    Press("0");
    EXPECT_EQ(Player().playerUpgrades[0], 1000);
    EXPECT_EQ(Balance(), 100000);
    EXPECT_TRUE(DesignEvents().empty());
    EXPECT_EQ(Game().playerCapacity, 1001);
}

// The price shown is the price charged: a balance equal to it buys, one short only shakes.
TEST_F(UpgradeUISystemTest, ABalanceEqualToThePriceBuysOneShortOnlyShakes) {
    for (const int balance : {50, 49}) {
        SCOPED_TRACE(balance);
        Begin(balance, "[0,0,0]");
        OpenPanel();
        EXPECT_EQ(Affordable(0), balance >= 50);
        host::Node& button = Node("UpgradePanel/0");
        Press("0");
        EXPECT_EQ(engine->Tweens().CountOf(button), 1) << "the press shakes the button";
        const bool bought = balance >= 50;
        EXPECT_EQ(Balance(), bought ? 0 : balance);
        EXPECT_EQ(Player().playerUpgrades[0], bought ? 1 : 0);
        EXPECT_EQ(DesignEvents().size(), bought ? 1u : 0u);
        EXPECT_EQ(heard.vibrations, bought ? 1 : 0);
        // Pressing again while it shakes starts the shake afresh from the button's place.
        Frames(3);
        Press("0");
        RunFor(0.6);
        EXPECT_EQ(button.LocalPosition(), glm::vec3(0));
        EXPECT_EQ(engine->Tweens().CountOf(button), 0);
    }
}

// The panel pops in past full size and settles; the exit button closes it while the player
// stays on the spot, and it comes back only after the player leaves and steps on again.
TEST_F(UpgradeUISystemTest, TheExitButtonClosesThePanelUntilThePlayerComesBack) {
    Begin(60, "[0,0,0]");
    StandAt(kSpot);
    Steps(1);
    host::Node& first = Node("UpgradePanel");
    RunFor(0.3);
    EXPECT_NEAR(first.LocalScale().x, 1.3f, 0.05f);
    RunFor(0.3);
    EXPECT_FLOAT_EQ(first.LocalScale().x, 1.0f);

    Press("Exit");
    RunFor(0.6);
    EXPECT_TRUE(Panels().empty());
    EXPECT_EQ(engine->GetScene().FindByPath("UpgradePanel"), nullptr);
    RunFor(2);
    EXPECT_TRUE(Panels().empty()) << "standing on does not reopen it";

    StandAside();
    Steps(2);
    StandAt(kSpot);
    RunFor(0.6);
    EXPECT_NE(Panel(), nullptr);
    EXPECT_EQ(Panels().size(), 1u);
}

// Stepping back on the spot while its panel pops out gets a new panel; the old one goes.
TEST_F(UpgradeUISystemTest, SteppingBackWhileThePanelClosesOpensAFreshOne) {
    Begin(60, "[0,0,0]");
    OpenPanel();
    StandAside();
    Steps(2);
    ASSERT_EQ(Panels().size(), 1u);
    EXPECT_TRUE(Panels()[0]->Closing);
    StandAt(kSpot);
    Steps(2);
    EXPECT_EQ(Panels().size(), 2u);
    RunFor(0.6);
    ASSERT_EQ(Panels().size(), 1u);
    EXPECT_FALSE(Panels()[0]->Closing);
    EXPECT_NE(Panels()[0]->Transform.Get(), nullptr);
    Play(R"([{"click": "UpgradePanel/0"}])");
    EXPECT_EQ(Player().playerUpgrades[0], 1);
}

// A player who steps off while the panel still pops in sees it shrink away at once.
TEST_F(UpgradeUISystemTest, LeavingWhileThePanelPopsInShrinksItAtOnce) {
    Begin(60, "[0,0,0]");
    StandAt(kSpot);
    Steps(5);
    const host::NodeRef panel = Node("UpgradePanel").Ref();
    StandAside();
    Steps(1);
    const float left = panel->LocalScale().x;
    float largest = left;
    while (panel && !panel->IsDestroyed()) {
        largest = std::max(largest, panel->LocalScale().x);
        Frames(1);
    }
    EXPECT_FLOAT_EQ(largest, left);
    EXPECT_TRUE(Panels().empty());
}

// The spot shows only once the stone source is open.
TEST_F(UpgradeUISystemTest, TheSpotWaitsForItsSource) {
    Launch();
    EXPECT_FALSE(Node("StoneSource/UpgradeSpot").ActiveSelf());
    Begin(60, "[0,0,0]");
    EXPECT_TRUE(Node("StoneSource/UpgradeSpot").ActiveInHierarchy());
}

// What the levels do to the player: capacity 2 carries two items from a source, and a speed
// upgrade makes the same scripted walk faster.
TEST_F(UpgradeUISystemTest, TheUpgradesChangeHowThePlayerPlays) {
    Begin(10000, "[1,0,0]");
    StandAt("StoneSource/triggerPoint");
    RunFor(3.5);
    EXPECT_EQ(Game().itemList.Count(), 2);

    Begin(10000, "[0,0,0]");
    const float before = MeasuredSpeed();
    OpenPanel();
    Press("1");
    ASSERT_EQ(Player().playerUpgrades[1], 1);
    const float after = MeasuredSpeed();
    EXPECT_NEAR(before, 6.0f, 0.01f);
    EXPECT_NEAR(after, 6.1f, 0.01f);
}

}  // namespace
}  // namespace unlock_test
