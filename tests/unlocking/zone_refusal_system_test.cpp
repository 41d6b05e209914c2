#include "game/unlocking/zone_refusal_system.h"

#include <gtest/gtest.h>

#include <string>

#include "game/indicators/bubble_ui_system.h"
#include "host/app/script_player.h"
#include "host/ui/ui_label.h"
#include "support/workshop_fixture.h"

namespace world_test {
namespace {

class ZoneRefusalSystemTest : public testing_support::WorkshopTest {
protected:
    // Walks into the first desk's zone and stays there for `seconds`, noting the reddest the
    // price got and the farthest its bubble's pieces were shaken.
    void StandInTheDesksZone(double seconds) {
        host::ScriptPlayer walk = host::ScriptPlayer::FromJson(
            R"([{"walkTo":"CashDesk1/unlockZone"},{"wait":)" + std::to_string(seconds) + "}]",
            "stand");
        while (!walk.Finished()) {
            walk.Tick(*engine);
            engine->Frame();
            const host::UiLabel* price = Price();
            if (price != nullptr) {
                reddest = std::max(reddest, price->color.r - price->color.g);
                const host::Node& piece = *price->GetNode().Parent()->Children().front();
                shaken = std::max(shaken, std::abs(piece.LocalPosition().x));
            }
        }
        ASSERT_FALSE(walk.Failed()) << walk.Errors().front();
    }
    const host::UiLabel* Price() const {
        for (const auto& bubble : System<BubbleUISystem>().Bubbles()) {
            if (bubble->Type == BubbleUIType::Unlock &&
                bubble->Target.Get() == Find("CashDesk1/unlockZone")) {
                return bubble->Component->Texts().front().Get();
            }
        }
        return nullptr;
    }
    float reddest = -1;
    float shaken = 0;
};

// Standing broke in a zone shakes its price bubble and pulses the price red, again and again
// while the character stays; the price ends in its own colour and place and nothing is paid.
// With money the same zone only takes payments.
TEST_F(ZoneRefusalSystemTest, AZoneThatCannotBePaidShakesItsPriceAndPulsesItRed) {
    Store(R"({"gameLaunch":true,"tutorial":7,"startPack":50,"resources":[{"Type":0,"Amount":0}]})");
    Launch();
    const auto& refusals = System<ZoneRefusalSystem>();
    ASSERT_NE(Price(), nullptr);
    const glm::vec4 own = Price()->color;
    int seen = 0;
    bool refusing = false;
    host::ScriptPlayer walk =
        host::ScriptPlayer::FromJson(R"([{"walkTo":"CashDesk1/unlockZone"},{"wait":3}])", "stand");
    while (!walk.Finished()) {
        walk.Tick(*engine);
        engine->Frame();
        seen += !refusing && !refusals.Refusals().empty() ? 1 : 0;
        refusing = !refusals.Refusals().empty();
    }
    EXPECT_GE(seen, 2) << "once a while for as long as it stands there";
    RunFor(1);
    EXPECT_TRUE(refusals.Refusals().empty());
    EXPECT_EQ(Price()->color, own);
    EXPECT_EQ(Price()->text, "40");
    EXPECT_TRUE(heard.payments.empty());

    reddest = -1;
    shaken = 0;
    Store(R"({"gameLaunch":true,"tutorial":7,"startPack":50,"resources":[{"Type":0,"Amount":0}]})");
    Launch();
    StandInTheDesksZone(0.4);
    EXPECT_GT(reddest, 0.6f);
    EXPECT_GT(shaken, 3.0f);

    reddest = -1;
    shaken = 0;
    Store(
        R"({"gameLaunch":true,"tutorial":7,"startPack":50,"resources":[{"Type":0,"Amount":100}]})");
    Launch();
    StandInTheDesksZone(1);
    EXPECT_FALSE(heard.payments.empty());
    EXPECT_LT(reddest, 0.6f);
    EXPECT_EQ(shaken, 0.0f);
}

}  // namespace
}  // namespace world_test
