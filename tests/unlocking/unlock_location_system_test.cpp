#include "game/unlocking/unlock_location_system.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <numeric>
#include <string>
#include <vector>

#include "game/sales/cashbox_component.h"
#include "game/unlocking/unlock_location_component.h"
#include "game/world/sound_signal.h"
#include "game/world/unlock_zone_component.h"
#include "host/app/script_player.h"
#include "host/physics_scene/collider.h"
#include "host/tween/tween_engine.h"
#include "support/workshop_fixture.h"

namespace {

using UnlockLocationSystemTest = testing_support::WorkshopTest;

const char* const kMarking = "Hall2/locationClose/zone/marking";

// Hall 1 bought through #10, its posts hired, and the start pack taken, the earrings table
// with `earrings` left to pay.
std::string HallOneBought(int counter, int money, int earrings = 0, const std::string& more = "") {
    return R"({"gameLaunch":true,"tutorial":7,"startPack":50,"resources":[{"Type":0,"Amount":)" +
           std::to_string(money) + R"(}],"openObjectNumber":)" + std::to_string(counter) +
           R"(,"buildings":[)" +
           R"({"Name":"CashDesk1","Price":0},{"Name":"RingTable","Price":0},)" +
           R"({"Name":"StoneSource","Price":0},{"Name":"GoldSource","Price":0},)" +
           R"({"Name":"SilverSource","Price":0},{"Name":"EarringsTable","Price":)" +
           std::to_string(earrings) + "}" + more +
           R"(],"assistants":[{"buildingName":"CashDesk1","assistantName":"Seller"},)"
           R"({"buildingName":"RingTable","assistantName":"Loader"},)"
           R"({"buildingName":"RingTable","assistantName":"Assembler"},)"
           R"({"buildingName":"EarringsTable","assistantName":"Loader"},)"
           R"({"buildingName":"EarringsTable","assistantName":"Assembler"}]})";
}

host::Json LocationReport(host::Engine& engine) {
    for (const auto& [name, section] : engine.ReportSections()) {
        if (name == "locations") {
            return section()["Hall2"];
        }
    }
    return host::Json();
}

// The player walks onto the zone and stays: the balance goes in in tenths of what is left,
// the hall opens with its animation, and hall 2's first desk is offered.
TEST_F(UnlockLocationSystemTest, BuyingHallTwoPaysInTenthsAndOpensItAnimated) {
    Store(HallOneBought(11, 670));
    Launch();
    const auto& location = At<UnlockLocationComponent>("Hall2");
    host::Node& cover = Node("Hall2/locationClose");
    host::Node& content = Node("Hall2/locationOpen");
    ASSERT_EQ(BubbleAt(kMarking), "670");
    EXPECT_FALSE(content.ActiveSelf());
    EXPECT_EQ(LocationReport(*engine)["state"], "offered");

    std::vector<SoundKind> sounds;
    engine->Signals().Get<SoundSignal>().AddListener(
        [&sounds](SoundKind kind) { sounds.push_back(kind); });
    host::ScriptPlayer script = host::ScriptPlayer::FromJson(
        R"([{"walkTo": "Hall2/locationClose/zone"}, {"wait": 4}])", "buy-hall-2");
    ASSERT_FALSE(script.Validate(*engine));
    struct Sample {
        double since;  // seconds after the last payment
        bool coverUp;
        float coverY;
        float contentY;
    };
    std::vector<Sample> opening;
    double openedAt = -1;
    while (!script.Finished()) {
        script.Tick(*engine);
        engine->Frame();
        if (location.GetStatus()) {
            if (openedAt < 0) {
                openedAt = heard.paymentTimes.back();
                EXPECT_EQ(Player().openObjectNumber, 12);
                EXPECT_TRUE(content.ActiveSelf());
            }
            opening.push_back(
                {Now() - openedAt, cover.ActiveSelf(), cover.Position().y, content.Position().y});
        }
    }
    ASSERT_FALSE(script.Failed()) << script.Errors().front();
    ASSERT_FALSE(opening.empty());
    // The cover sinks steadily to -10 in a second and goes; the content falls from 5 and
    // bounces to rest in two thirds of a second.
    EXPECT_GT(opening.front().contentY, 4.0f);
    for (const Sample& at : opening) {
        SCOPED_TRACE(at.since);
        if (at.since < 0.98) {
            EXPECT_TRUE(at.coverUp);
            EXPECT_NEAR(at.coverY, -10 * at.since, 0.4);
        } else if (at.since > 1.02) {
            EXPECT_FALSE(at.coverUp);
        }
        EXPECT_GE(at.contentY, 0.0f);
        EXPECT_LE(at.contentY, 5.0f);
        if (at.since > 0.7) {
            EXPECT_EQ(at.contentY, 0.0f);
        }
    }
    // It bounces: down to the floor within a quarter second, then up again by more than a metre.
    float firstLow = 5;
    float bounceHigh = 0;
    for (const Sample& at : opening) {
        if (at.since < 0.3) {
            firstLow = std::min(firstLow, at.contentY);
        } else if (at.since < 0.45) {
            bounceHigh = std::max(bounceHigh, at.contentY);
        }
    }
    EXPECT_LT(firstLow, 0.3f);
    EXPECT_GT(bounceHigh, 1.0f);

    const std::vector<int>& paid = heard.payments;
    ASSERT_GE(paid.size(), 24u);
    EXPECT_EQ(std::vector<int>(paid.begin(), paid.begin() + 5),
              (std::vector<int>{67, 60, 54, 48, 44}));
    EXPECT_EQ(std::vector<int>(paid.end() - 18, paid.end()), std::vector<int>(18, 1));
    EXPECT_EQ(std::accumulate(paid.begin(), paid.end(), 0), 670);
    EXPECT_EQ(heard.vibrations, static_cast<int>(paid.size()));
    EXPECT_EQ(std::count(sounds.begin(), sounds.end(), SoundKind::PaymentTick),
              static_cast<long>(paid.size()));
    EXPECT_EQ(std::count(sounds.begin(), sounds.end(), SoundKind::Purchase), 1);
    // The last unit comes a quarter of a second after the one before it.
    const double lastGap = heard.paymentTimes.back() - heard.paymentTimes.end()[-2];
    EXPECT_GE(lastGap, 0.25 - 1e-6);
    EXPECT_LT(lastGap, 0.27 + 1e-6);

    EXPECT_EQ(Balance(), 0);
    EXPECT_EQ(Player().openObjectNumber, 12);
    EXPECT_NE(StoredRecord().find(R"({"Name":"Hall2","Price":0})"), std::string::npos);
    EXPECT_NE(StoredRecord().find(R"("openObjectNumber":12)"), std::string::npos);
    EXPECT_EQ(DesignEvents(), std::vector<std::string>{"Hall2"});
    EXPECT_EQ(heard.openings, 1);
    EXPECT_EQ(BubbleAt(kMarking), "");
    EXPECT_FALSE(cover.ActiveSelf());
    for (const host::Collider* block : cover.GetComponentsInChildren<host::Collider>()) {
        EXPECT_FALSE(block->IsActiveAndEnabled()) << block->GetNode().Name();
    }
    EXPECT_TRUE(content.ActiveSelf());
    EXPECT_EQ(content.Position().y, 0.0f);
    EXPECT_TRUE(Zone("CashDesk2").GetStatus());
    EXPECT_EQ(PriceBubble("CashDesk2"), "680");
    EXPECT_FALSE(Zone("DiamondSource").GetStatus());
    EXPECT_EQ(LocationReport(*engine),
              (host::Json{{"state", "open"}, {"paid", 670}, {"remaining", 0}}));

    // The next launch finds the hall open as it was left, with nothing played again.
    Launch();
    EXPECT_TRUE(At<UnlockLocationComponent>("Hall2").GetStatus());
    EXPECT_TRUE(Node("Hall2/locationOpen").ActiveSelf());
    EXPECT_FALSE(Node("Hall2/locationClose").ActiveSelf());
    EXPECT_EQ(Node("Hall2/locationOpen").Position().y, 0.0f);
    EXPECT_EQ(engine->Tweens().Kill(Node("Hall2/locationOpen")), 0);
    EXPECT_EQ(engine->Tweens().Kill(Node("Hall2/locationClose")), 0);
    EXPECT_TRUE(DesignEvents().empty());
    EXPECT_EQ(heard.openings, 0);
    EXPECT_EQ(heard.vibrations, 0);
    EXPECT_EQ(Player().openObjectNumber, 12);
    // Restored before the stations are read: the desk's zone is offered in the same start.
    EXPECT_TRUE(Zone("CashDesk2").GetStatus());
    EXPECT_EQ(PriceBubble("CashDesk2"), "680");
}

// Before its turn the hall shows nothing; the purchase that brings the counter to its number
// shows the zone with what is left to pay at once.
TEST_F(UnlockLocationSystemTest, TheZoneWaitsForItsTurnAndKeepsAPartPayment) {
    Store(HallOneBought(10, 200, 1, R"(,{"Name":"Hall2","Price":370})"));
    Launch();
    host::Node& marking = Node(kMarking);
    EXPECT_FALSE(marking.ActiveSelf());
    EXPECT_FALSE(Node("Hall2/locationClose/zone").GetComponent<host::Collider>()->Enabled());
    EXPECT_EQ(BubbleAt(kMarking), "");
    EXPECT_FALSE(Node("Hall2/locationOpen").ActiveSelf());
    EXPECT_FALSE(UnlockZoneComponent::Hashset(*engine).Contains(&Zone("CashDesk2")));
    EXPECT_EQ(LocationReport(*engine),
              (host::Json{{"state", "locked"}, {"paid", 300}, {"remaining", 370}}));

    StandAt("EarringsTable/unlockZone");  // the last unit of a table passed over
    Steps(3);
    ASSERT_EQ(Player().openObjectNumber, 11);
    EXPECT_TRUE(marking.ActiveSelf());
    EXPECT_TRUE(Node("Hall2/locationClose/zone").GetComponent<host::Collider>()->Enabled());
    EXPECT_EQ(BubbleAt(kMarking), "370");
    EXPECT_FALSE(Node("Hall2/locationOpen").ActiveSelf());
    EXPECT_EQ(LocationReport(*engine)["state"], "offered");

    // Money runs out halfway: what is left is kept for the next visit.
    StandAt("Hall2/locationClose/zone");
    RunFor(1);
    EXPECT_EQ(Balance(), 0);
    EXPECT_FALSE(At<UnlockLocationComponent>("Hall2").GetStatus());
    EXPECT_EQ(BubbleAt(kMarking), "171");
    EXPECT_NE(StoredRecord().find(R"({"Name":"Hall2","Price":171})"), std::string::npos);
    EXPECT_EQ(LocationReport(*engine)["paid"], 499);
}

// A saved price above the hall's whole price is clamped to it with one warning, and kept so.
TEST_F(UnlockLocationSystemTest, ASavedPriceAboveTheWholePriceIsClamped) {
    Store(HallOneBought(11, 0, 0, R"(,{"Name":"Hall2","Price":999999})"));
    testing::internal::CaptureStderr();
    Launch();
    const std::string warnings = testing::internal::GetCapturedStderr();
    EXPECT_EQ(std::count(warnings.begin(), warnings.end(), '\n'), 1) << warnings;
    EXPECT_NE(warnings.find("field 'buildings[6].Price' out of range"), std::string::npos)
        << warnings;
    EXPECT_EQ(BubbleAt(kMarking), "670");
    EXPECT_NE(StoredRecord().find(R"({"Name":"Hall2","Price":670})"), std::string::npos);
}

}  // namespace
