#include "game/tutorial/tutorial_system.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <optional>
#include <string>
#include <vector>

#include "framework/ui/hud_area.h"
#include "game/indicators/bubble_ui_system.h"
#include "game/sales/cashbox_component.h"
#include "game/unlocking/unlock_location_component.h"
#include "game/world/item_component.h"
#include "host/app/script_player.h"
#include "host/input/input_module.h"
#include "host/render/meshes/mesh_data.h"
#include "host/scene/scene.h"
#include "host/ui/ui_button.h"
#include "host/ui/ui_rect.h"
#include "host/view/camera.h"
#include "host/view/visual.h"
#include "support/test_engine.h"
#include "support/workshop_fixture.h"

namespace tutorial_test {
namespace {

const std::vector<std::string> kStepEvents = {
    "tutorial_started",           "tutorial_step0_startPack",
    "tutorial_step1_cashboxOpen", "tutorial_step2_conveyorOpen",
    "tutorial_step3_stoneOpen",   "tutorial_step4_goldOpen",
    "tutorial_step5_firstIncome", "tutorial_step6_locationOpen",
    "tutorial_completed"};

// The four first purchases paid in full, as a record of a player who has bought them.
const std::string kFirstFourBought =
    R"("buildings":[{"Name":"CashDesk1","Price":0},{"Name":"RingTable","Price":0},)"
    R"({"Name":"StoneSource","Price":0},{"Name":"GoldSource","Price":0}])";

struct Heights {
    float low = 1e9f;
    float high = -1e9f;
};

class TutorialSystemTest : public testing_support::WorkshopTest {
protected:
    TutorialSystem& Tutorial() const { return System<TutorialSystem>(); }

    // What --report says of the tutorial.
    host::Json Report() const {
        for (const auto& [name, section] : engine->ReportSections()) {
            if (name == "tutorial") {
                return section();
            }
        }
        return nullptr;
    }

    std::vector<std::string> TutorialEvents() const {
        std::vector<std::string> events;
        for (const std::string& name : DesignEvents()) {
            if (name.rfind("tutorial_", 0) == 0) {
                events.push_back(name);
            }
        }
        return events;
    }

    // Plays like a new player who only follows the pointer: each frame it reads the target
    // from the report, walks there, and stands still there until the target changes. Like a
    // person who sees nothing happen, it steps out and back in after a while: a source that
    // opens under the character's feet gives nothing until it is entered again.
    // Stops once `done` holds or after `seconds` of game time.
    bool Follow(const std::function<bool()>& done, double seconds) {
        std::optional<host::ScriptPlayer> walk;
        std::string walking;
        const double end = engine->Time().time + seconds;
        while (engine->Time().time < end) {
            if (done()) {
                return true;
            }
            const host::Json target = Report()["target"];
            const std::string path = target.is_string() ? target.get<std::string>() : "";
            if (path != walking || (walk && walk->Finished())) {
                const bool again = path == walking;
                walking = path;
                walk.reset();
                if (!path.empty()) {
                    const std::string out = again ? R"({"stick":[0,-1],"seconds":0.6},)" : "";
                    walk = host::ScriptPlayer::FromJson(
                        "[" + out + R"({"walkTo":")" + path + R"("},{"wait":8}])", "follow");
                }
            }
            if (walk) {
                walk->Tick(*engine);
                if (walk->Failed()) {
                    ADD_FAILURE() << walk->Errors().front();
                    return false;
                }
            } else {
                engine->Input().SetOverride(glm::vec2(0));
            }
            engine->Frame();
        }
        return done();
    }

    // The lowest and highest the bobbing arrow goes over `seconds`, after `settle` seconds for
    // the cycle under way to end (a cycle keeps the heights it started with).
    Heights Bobbing(double settle, double seconds) {
        RunFor(settle);
        Heights seen;
        const double end = engine->Time().time + seconds;
        while (engine->Time().time < end) {
            engine->Frame();
            const host::Node* arrow = Tutorial().Pointer();
            if (arrow == nullptr || Tutorial().isHorizontal) {
                ADD_FAILURE() << "no bobbing arrow at " << engine->Time().time;
                return seen;
            }
            seen.low = std::min(seen.low, arrow->Position().y);
            seen.high = std::max(seen.high, arrow->Position().y);
        }
        return seen;
    }

    void ExpectArrowOver(const std::string& path) {
        const host::Node* arrow = Tutorial().Pointer();
        ASSERT_NE(arrow, nullptr);
        EXPECT_FALSE(Tutorial().isHorizontal);
        EXPECT_EQ(arrow->Parent(), nullptr);
        const glm::vec3 at = Node(path).Position();
        EXPECT_NEAR(arrow->Position().x, at.x, 1e-3f);
        EXPECT_NEAR(arrow->Position().z, at.z, 1e-3f);
    }

    int Step() const { return Report()["step"].get<int>(); }
    int SubStep() const { return Report()["subStep"].get<int>(); }
};

// A new game opens with the first two events and the arrow bobbing over the start pack; a
// player who quits before collecting it hears the opening again at the next launch.
TEST_F(TutorialSystemTest, ANewGameLeadsToTheStartPackAndSaysSoAtEveryLaunchUntilItIsTaken) {
    for (int launch = 0; launch < 2; ++launch) {
        SCOPED_TRACE(launch);
        Launch();
        EXPECT_EQ(TutorialEvents(), (std::vector<std::string>{kStepEvents[0], kStepEvents[1]}));
        EXPECT_EQ(Report(),
                  (host::Json{{"step", 0}, {"subStep", 0}, {"target", Node("StartPack").Path()}}));
        const Heights heights = Bobbing(1.1, 4.5);
        EXPECT_NEAR(heights.low, 1.0f, 1e-3f);
        EXPECT_NEAR(heights.high, 3.0f, 1e-3f);
        ExpectArrowOver("StartPack");
    }
}

// A player who only follows the pointer is led through the start pack, the four first
// purchases and the first ring made, sold and cashed in, hearing each step once and in order.
// The saved step survives a relaunch; the sub-steps of the first income start over.
TEST_F(TutorialSystemTest, FollowingThePointerLeadsANewPlayerToTheLocationStep) {
    Launch();
    ASSERT_TRUE(Follow([this] { return Step() == 5 && SubStep() == 3; }, 240)) << Report().dump();
    EXPECT_EQ(TutorialEvents(),
              std::vector<std::string>(kStepEvents.begin(), kStepEvents.begin() + 7));
    EXPECT_EQ(Player().openObjectNumber, 4);

    Launch();
    EXPECT_EQ(Step(), 5);
    EXPECT_EQ(SubStep(), 0);
    EXPECT_TRUE(TutorialEvents().empty());
    EXPECT_EQ(Report()["target"], Node("GoldSource/triggerPoint").Path());

    ASSERT_TRUE(Follow([this] { return Step() == 6; }, 240)) << Report().dump();
    EXPECT_EQ(TutorialEvents(), std::vector<std::string>{"tutorial_step6_locationOpen"});
    EXPECT_NE(StoredRecord().find(R"("tutorial":6)"), std::string::npos) << StoredRecord();

    Launch(10);
    EXPECT_EQ(Report(), (host::Json{{"step", 6}, {"subStep", 0}, {"target", nullptr}}));
    EXPECT_EQ(Tutorial().Pointer(), nullptr);
    EXPECT_TRUE(TutorialEvents().empty());
}

// Step 6 points at hall 2's zone while the counter stands at 11 and ends at the first payment
// into it, long before the hall opens; a counter past 11 before any payment shows nothing and
// never completes.
TEST_F(TutorialSystemTest, TheLocationStepEndsAtTheFirstPaymentWhileTheCounterIsEleven) {
    Store(R"({"tutorial":6,"openObjectNumber":11,"resources":[{"Type":0,"Amount":2000}]})");
    Launch(10);
    const std::string zone = Node("Hall2/locationClose/zone").Path();
    EXPECT_EQ(Report()["target"], Node("Hall2/locationClose/zone/marking").Path());
    ASSERT_NE(Tutorial().Pointer(), nullptr);
    host::ScriptPlayer walk =
        host::ScriptPlayer::FromJson(R"([{"walkTo":")" + zone + R"("},{"wait":2}])", "pay");
    while (heard.payments.empty() && !walk.Finished()) {
        walk.Tick(*engine);
        engine->Frame();
    }
    // The payment lands in the physics step; the same frame's check sees its record.
    ASSERT_EQ(heard.payments.size(), 1u);
    EXPECT_EQ(Step(), 7);
    EXPECT_FALSE(At<UnlockLocationComponent>("Hall2").GetStatus());
    EXPECT_EQ(TutorialEvents(), std::vector<std::string>{"tutorial_completed"});
    EXPECT_EQ(Report()["target"], nullptr);
    Frames(1);
    EXPECT_EQ(Tutorial().Pointer(), nullptr);

    Store(R"({"tutorial":6,"openObjectNumber":12})");
    Launch(10);
    EXPECT_EQ(Report()["target"], nullptr);
    EXPECT_EQ(Tutorial().Pointer(), nullptr);
    Player().buildings.push_back({"Hall2", 900});
    Frames(10);
    EXPECT_EQ(Step(), 6);
    EXPECT_TRUE(TutorialEvents().empty());
}

// A target off the screen gets the arrow at the character's feet, turned toward it; once the
// target is on the screen the bobbing arrow takes its place.
TEST_F(TutorialSystemTest, AnOffScreenTargetTurnsTheFloorArrowTowardItUntilItComesIntoView) {
    Launch();
    // The far corner of the hall: the camera keeps to the floor, so the pack drops out of view.
    Node("Player").SetPosition({7, 0, 11});
    RunFor(4);
    const host::Node* floor = Tutorial().Pointer();
    ASSERT_NE(floor, nullptr);
    EXPECT_TRUE(Tutorial().isHorizontal);
    EXPECT_EQ(floor->Parent(), &Node("Player"));
    const glm::vec3 toPack = Node("StartPack").Position() - floor->Position();
    const glm::vec2 facing = glm::normalize(glm::vec2(floor->Forward().x, floor->Forward().z));
    EXPECT_GT(glm::dot(facing, glm::normalize(glm::vec2(toPack.x, toPack.z))), 0.999f);

    Node("Player").SetPosition({-1.8f, 0, 1.5f});
    RunFor(4);
    EXPECT_EQ(Step(), 0);
    ExpectArrowOver("StartPack");
    EXPECT_EQ(engine->GetScene().FindByPath("Player/PointerHorizontal", false), nullptr);
}

// What counts as on the screen is the safe area the host reports (a phone's notch and rounded
// corners taken off), not the whole window; a new safe area arrives with a resize.
TEST_F(TutorialSystemTest, ATargetOutsideTheSafeAreaButInTheWindowCountsAsOffScreen) {
    Launch(2, [this] { engine->Screen().safeMax.y = 400; });
    ASSERT_NE(Tutorial().Pointer(), nullptr);
    EXPECT_TRUE(Tutorial().isHorizontal);
    engine->Screen().safeMax.y = engine->Screen().size.y;
    engine->ScreenResized().Dispatch();
    Frames(2);
    ExpectArrowOver("StartPack");
}

// The arrow is drawn over the interface: while any panel is up it steps aside rather than sit
// on the panel's buttons, and it comes back where it was once the panel has gone.
TEST_F(TutorialSystemTest, TheArrowStepsAsideWhilePanelsAreOpen) {
    Launch();
    ASSERT_NE(Tutorial().Pointer(), nullptr);
    const auto arrowShown = [this] { return Tutorial().Pointer()->ActiveSelf(); };
    EXPECT_TRUE(arrowShown());

    const std::string settings = "Canvas/SettingsScreen/Content";
    Node(settings + "/Gear").GetComponent<host::UiButton>()->Click();
    Frames(1);
    EXPECT_FALSE(arrowShown());
    Node(settings + "/Panel/Exit").GetComponent<host::UiButton>()->Click();
    RunFor(1);
    EXPECT_TRUE(arrowShown());

    for (const char* panel : {"UpgradePanel", "HirePanel"}) {
        SCOPED_TRACE(panel);
        host::Node& shown = engine->Instantiate(host::TemplateRef(engine->Templates().Get(panel)),
                                                &Node("Canvas/UpgradeScreen"));
        Frames(1);
        EXPECT_FALSE(arrowShown());
        engine->Destroy(shown);
        Frames(2);
        EXPECT_TRUE(arrowShown());
    }
    ExpectArrowOver("StartPack");
}

// Once the first ring's money lies on the desk the arrow over it bobs lower, between 1 and 2,
// and stays there while there is nothing to pay in yet.
TEST_F(TutorialSystemTest, TheArrowOverTheDesksMoneyBobsBetweenOneAndTwo) {
    Store(R"({"tutorial":5,"openObjectNumber":4,"resources":[{"Type":0,"Amount":0}],)" +
          kFirstFourBought + "}");
    Launch(5);
    auto& desk = At<CashboxComponent>("CashDesk1");
    for (int i = 0; i < 4; ++i) {
        host::Node& money =
            engine->Instantiate(host::TemplateRef(engine->Templates().Get("Money")),
                                desk.MoneyPoint()->Position(), glm::quat(1, 0, 0, 0));
        desk.MoneyList().push_back(money.GetComponent<ItemComponent>());
    }
    Tutorial().tutorial = 4;
    Frames(1);
    EXPECT_EQ(SubStep(), 5);
    EXPECT_EQ(Tutorial().tweeningVertical, glm::vec2(1.0f, 2.0f));
    const Heights heights = Bobbing(3.0, 4.5);
    EXPECT_NEAR(heights.low, 1.0f, 1e-3f);
    EXPECT_NEAR(heights.high, 2.0f, 1e-3f);
    ExpectArrowOver("CashDesk1/moneyPoint");
    EXPECT_EQ(Step(), 5);
}

// The first loop's own road, walked step by step as the first-loop script walks it: once the
// hands are empty at the conveyor the arrow waits for the belt and then leads to crafting, and
// the ring picked up leads to the desk, never back to the conveyor. A ring in the hands at the
// take-material or feed-the-conveyor sub-step goes on to the sale too.
TEST_F(TutorialSystemTest, TheFirstLoopsRoadLeadsFromTheConveyorToCraftingAndTheRingToTheDesk) {
    const host::Json road = host::Json::parse(std::ifstream(testing_support::FirstLoopScript()));
    const auto stepIndex = [&road](const std::string& walkTo) {
        for (std::size_t i = 0; i < road.size(); ++i) {
            if (road[i].value("walkTo", "") == walkTo) {
                return i;
            }
        }
        ADD_FAILURE() << "the first-loop script has no walk to " << walkTo;
        return road.size();
    };
    struct Stop {
        std::string before;  // the script is played up to this step
        int subStep;
        std::string target;
        std::vector<std::string> carried;
    };
    const std::vector<Stop> stops = {
        {"RingTable/productionPoint", 2, "RingTable/productionPoint", {}},
        {"CashDesk1/triggerPoint", 4, "CashDesk1/triggerPoint", {"RingJewelry"}},
    };
    Launch();
    std::size_t played = 0;
    for (const Stop& stop : stops) {
        SCOPED_TRACE(stop.before);
        const std::size_t end = stepIndex(stop.before);
        host::Json part = host::Json::array();
        for (; played < end; ++played) {
            part.push_back(road[played]);
        }
        host::ScriptPlayer walk = host::ScriptPlayer::FromJson(part.dump(), "road");
        while (!walk.Finished()) {
            walk.Tick(*engine);
            engine->Frame();
        }
        ASSERT_FALSE(walk.Failed()) << walk.Errors().front();
        EXPECT_EQ(Step(), 5);
        EXPECT_EQ(SubStep(), stop.subStep) << Report().dump();
        EXPECT_EQ(Report()["target"], Node(stop.target).Path());
        std::vector<std::string> carried;
        for (const auto& item : Game().itemList) {
            carried.push_back(item.Get() != nullptr ? item->GetNode().Name() : "");
        }
        EXPECT_EQ(carried, stop.carried);
    }
    for (const int subStep : {0, 1}) {
        Tutorial().tutorial = subStep;
        Frames(1);
        EXPECT_EQ(SubStep(), 4) << "from sub-step " << subStep;
        EXPECT_EQ(Report()["target"], Node("CashDesk1/triggerPoint").Path());
    }
    // Played on to the end, the loop finishes the first income.
    host::Json rest = host::Json::array();
    for (; played < road.size(); ++played) {
        rest.push_back(road[played]);
    }
    host::ScriptPlayer walk = host::ScriptPlayer::FromJson(rest.dump(), "rest");
    while (!walk.Finished()) {
        walk.Tick(*engine);
        engine->Frame();
    }
    EXPECT_EQ(Step(), 6);
}

// However the price bubbles are laid out, the bobbing arrow is drawn clear of them: a bubble
// moved up under the arrow lifts it above, and once the bubble has gone the arrow comes back
// down onto its target.
TEST_F(TutorialSystemTest, TheArrowIsLiftedClearOfAPriceBubbleItWouldCover) {
    Store(R"({"tutorial":1,"startPack":50,"resources":[{"Type":0,"Amount":0}]})");
    Launch(5);
    ExpectArrowOver("CashDesk1/unlockZone");
    auto& bubbles = System<BubbleUISystem>();
    std::shared_ptr<BubbleUIData> price;
    for (const auto& bubble : bubbles.Bubbles()) {
        if (bubble->Type == BubbleUIType::Unlock &&
            bubble->Target.Get() == &Node("CashDesk1/unlockZone")) {
            price = bubble;
        }
    }
    ASSERT_NE(price, nullptr);
    // Hung right where the arrow bobs, as a layout with the bubble over its zone would.
    price->Component->screenOffset = {0, -150};
    price->Rest = {};
    const host::Camera* camera = Game().camera.Get();
    ASSERT_NE(camera, nullptr);
    const auto arrowBox = [&] {
        const host::Node& drawn = *Tutorial().Pointer()->Children().front();
        const host::MeshData& mesh = *drawn.GetComponent<host::Visual>()->Mesh();
        host::UiRect::Rect box{glm::vec2(1e9f), glm::vec2(-1e9f)};
        for (int i = 0; i < 8; ++i) {
            const glm::vec3 local((i & 1) ? mesh.boundsMax.x : mesh.boundsMin.x,
                                  (i & 2) ? mesh.boundsMax.y : mesh.boundsMin.y,
                                  (i & 4) ? mesh.boundsMax.z : mesh.boundsMin.z);
            const auto point =
                camera->WorldToScreenPoint(glm::vec3(drawn.LocalToWorld() * glm::vec4(local, 1)));
            box.min = glm::min(box.min, *point);
            box.max = glm::max(box.max, *point);
        }
        return box;
    };
    const auto overlap = [](const host::UiRect::Rect& a, const host::UiRect::Rect& b) {
        return a.min.x < b.max.x && a.max.x > b.min.x && a.min.y < b.max.y && a.max.y > b.min.y;
    };
    const host::UiRect& bubbleRect = *price->Transform->GetComponent<host::UiRect>();
    RunFor(1.5);  // the lift eases in
    bool covered = false;
    for (int frame = 0; frame < 150; ++frame) {
        engine->Frame();
        covered = covered || overlap(arrowBox(), bubbleRect.ScreenRect(engine->Screen().size));
    }
    EXPECT_FALSE(covered);
    EXPECT_GT(Tutorial().Pointer()->Children().front()->LocalPosition().y, 0.5f);

    price->Component->screenOffset = {0, 400};
    price->Rest = {};
    RunFor(1.5);
    EXPECT_NEAR(Tutorial().Pointer()->Children().front()->LocalPosition().y, 0.0f, 0.05f);
    ExpectArrowOver("CashDesk1/unlockZone");
}

// The floor arrow at the character's feet, turned toward an off-screen target, is not drawn
// while it would cover the price of the zone the character stands by, and is again once the
// price has moved off it.
TEST_F(TutorialSystemTest, TheFloorArrowStepsAsideFromAPriceBubble) {
    Store(R"({"tutorial":0,"openObjectNumber":1,"resources":[{"Type":0,"Amount":0}],)"
          R"("buildings":[{"Name":"CashDesk1","Price":0}]})");
    Launch(2);
    Node("Player").SetPosition(Node("RingTable/unlockZone").Position());
    RunFor(2);
    ASSERT_NE(Tutorial().Pointer(), nullptr);
    ASSERT_TRUE(Tutorial().isHorizontal);
    std::shared_ptr<BubbleUIData> price;
    for (const auto& bubble : System<BubbleUISystem>().Bubbles()) {
        if (bubble->Type == BubbleUIType::Unlock &&
            bubble->Target.Get() == &Node("RingTable/unlockZone")) {
            price = bubble;
        }
    }
    ASSERT_NE(price, nullptr);
    const host::Node& drawn = *Tutorial().Pointer()->Children().front();
    // Hung on the character's feet, where the arrow turns.
    price->Component->screenOffset = {0, 0};
    price->Rest = {};
    RunFor(1);
    EXPECT_FALSE(drawn.ActiveSelf());
    price->Component->screenOffset = {0, 400};
    price->Rest = {};
    RunFor(1);
    EXPECT_TRUE(drawn.ActiveSelf());
}

// On a small phone the ring table's conveyor stands just under the money counter: the arrow
// bobbing over it would cross the counter, so it is not drawn there, while the arrow over the
// table's zone beside it is.
TEST_F(TutorialSystemTest, TheArrowIsNeverDrawnOverTheStrip) {
    Store(
        R"({"tutorial":5,"openObjectNumber":4,"startPack":50,"resources":[{"Type":0,"Amount":0}],)" +
        kFirstFourBought + "}");
    Launch(2, [&] { engine->Screen().Fit({360, 640}, {0, 0, 0, 0}); });
    const host::Camera* camera = Game().camera.Get();
    // Frames with the bobbing arrow drawn and not drawn; no drawn one may cross the strip.
    const auto watch = [&](int& drawn, int& hidden) {
        ASSERT_NE(camera, nullptr);
        for (int frame = 0; frame < 120; ++frame) {
            engine->Frame();
            const host::Node* arrow = Tutorial().Pointer();
            ASSERT_NE(arrow, nullptr);
            ASSERT_FALSE(Tutorial().isHorizontal);
            const host::Node& shape = *arrow->Children().front();
            if (!shape.ActiveInHierarchy()) {
                ++hidden;
                continue;
            }
            ++drawn;
            const host::MeshData& mesh = *shape.GetComponent<host::Visual>()->Mesh();
            host::UiRect::Rect box{glm::vec2(1e9f), glm::vec2(-1e9f)};
            for (int i = 0; i < 8; ++i) {
                const glm::vec3 local((i & 1) ? mesh.boundsMax.x : mesh.boundsMin.x,
                                      (i & 2) ? mesh.boundsMax.y : mesh.boundsMin.y,
                                      (i & 4) ? mesh.boundsMax.z : mesh.boundsMin.z);
                const auto point = camera->WorldToScreenPoint(
                    glm::vec3(shape.LocalToWorld() * glm::vec4(local, 1)));
                ASSERT_TRUE(point.has_value());
                box.min = glm::min(box.min, *point);
                box.max = glm::max(box.max, *point);
            }
            for (const Ravlo::HudArea* area : Ravlo::HudArea::Hashset(*engine).Snapshot()) {
                const auto hud =
                    area->GetNode().GetComponent<host::UiRect>()->ScreenRect(engine->Screen().size);
                EXPECT_FALSE(box.min.x < hud.max.x && box.max.x > hud.min.x &&
                             box.min.y < hud.max.y && box.max.y > hud.min.y)
                    << "drawn over " << area->GetNode().Path();
            }
        }
    };
    StandAside();
    Carry(ItemType::Stone);
    RunFor(1);
    ASSERT_EQ(SubStep(), 1);
    ExpectArrowOver("RingTable/triggerConveyorPoint");
    int drawn = 0;
    int hidden = 0;
    watch(drawn, hidden);
    EXPECT_GT(hidden, 0) << "over the conveyor it waits under the strip";

    Store(
        R"({"tutorial":2,"openObjectNumber":1,"startPack":50,"resources":[{"Type":0,"Amount":0}],)"
        R"("buildings":[{"Name":"CashDesk1","Price":0}]})");
    Launch(2, [&] { engine->Screen().Fit({360, 640}, {0, 0, 0, 0}); });
    camera = Game().camera.Get();
    RunFor(1);
    ExpectArrowOver("RingTable/unlockZone");
    drawn = 0;
    hidden = 0;
    watch(drawn, hidden);
    EXPECT_EQ(hidden, 0) << "the arrow over the table's zone, clear of the strip, is drawn";
}

}  // namespace
}  // namespace tutorial_test
