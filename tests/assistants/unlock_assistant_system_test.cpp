/*
 * Tests hiring from the player's side: standing on a hire spot opens a panel, and pressing its
 * button either hires the worker or refuses. The tests start from a written save record, then move
 * the player by script or by placing them directly. They compare the live player data, the stored
 * record, the scene and the recorded events, so a hire has to show up consistently in all of them.
 */
#include "game/unlocking/unlock_assistant_system.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "assistants/support/assistant_scene_fixture.h"
#include "game/indicators/bubble_ui_system.h"
#include "game/look/character_visual.h"
#include "game/unlocking/assistant_ui_component.h"
#include "game/unlocking/unlock_assistant_component.h"
#include "host/app/script_player.h"
#include "host/scene/node.h"
#include "host/tween/tween_engine.h"

namespace assistant_test {
namespace {

class HiringTest : public AssistantSceneTest {
protected:
    // Ticks the script before each frame, so the frame that follows sees the input of that step. A
    // failed ASSERT here leaves only Play, and the calling test goes on.
    void Play(const std::string& steps) {
        host::ScriptPlayer script = host::ScriptPlayer::FromJson(steps, "hiring");
        ASSERT_FALSE(script.Validate(*engine));
        while (!script.Finished()) {
            script.Tick(*engine);
            engine->Frame();
        }
        ASSERT_FALSE(script.Failed()) << script.Errors().front();
    }
    bool HireBubble(const std::string& spot) const {
        const host::Node& target = Node(spot);
        const auto& bubbles = System<BubbleUISystem>().Bubbles();
        // Matches by node address as well as by type, so a hire bubble over another spot does not
        // count.
        return std::any_of(bubbles.begin(), bubbles.end(), [&target](const auto& bubble) {
            return bubble->Type == BubbleUIType::UnlockAssistant && bubble->Target.Get() == &target;
        });
    }
    // Needs both the component's state and the bubble; a false result means that at least one of
    // the two is absent.
    bool Offered(const std::string& spot) const {
        return At<UnlockAssistantComponent>(spot).IsOffered() && HireBubble(spot);
    }
    // Looked up anew on each call, because panels come and go during a test.
    const AssistantUIComponent& Panel() const { return At<AssistantUIComponent>("HirePanel"); }
    // Whether the hire button wears its affordable picture.
    bool LooksAffordable() const {
        const AssistantUIComponent& panel = Panel();
        return panel.ButtonImage()->color == panel.ButtonSprite().at(1).color;
    }
    // Counts exact matches, so an event sent twice gives 2 and fails a check for 1.
    int Hires(const std::string& design) const {
        const std::vector<std::string> events = DesignEvents();
        return static_cast<int>(std::count(events.begin(), events.end(), design));
    }
};

// The wait after arriving gives the panel time to open before anything clicks its button.
const char* const kWalkOn = R"([{"walkTo": "CashDesk1/Seller/hireSpot"}, {"wait": 0.5}])";
const char* const kPress = R"([{"click": "HirePanel/Hire"}, {"wait": 0.1}])";

// The seller post (#6, 140) with a balance of 140 and of 139: the panel shows the kind, the
// price and whether the balance pays; only a paying press hires.
TEST_F(HiringTest, APressHiresWhenTheBalancePaysAndOnlyShakesOtherwise) {
    // The two sides of the price: 140 pays exactly and leaves 0, while 139 is one short and stays
    // untouched. Each pass writes a new record and launches again, so the first hire does not leak
    // into the second pass.
    for (const int balance : {140, 139}) {
        SCOPED_TRACE(balance);
        LaunchWith(6, balance, {});
        EXPECT_TRUE(Offered("CashDesk1/Seller/hireSpot"));
        EXPECT_FALSE(Offered("RingTable/Loader/hireSpot"));
        Play(kWalkOn);
        EXPECT_EQ(Panel().NameText()->text, "Seller");
        EXPECT_EQ(Panel().PriceText()->text, "140");
        EXPECT_EQ(LooksAffordable(), balance >= 140);

        // Forgets what was heard during launch and the walk, so the openings counted below come
        // from the press alone.
        heard.Clear();
        const bool hired = balance >= 140;
        Play(R"([{"click": "HirePanel/Hire"}])");
        if (!hired) {
            // Checked before the extra frames run, while the shake's tween is still on the button.
            EXPECT_GT(engine->Tweens().CountOf(Node("HirePanel/Hire")), 0) << "the button shakes";
        }
        Frames(6);
        EXPECT_EQ(Balance(), hired ? 0 : 139);
        // A hire moves the counter from 6 to 7, which withdraws the seller's offer and brings up
        // the loader's.
        EXPECT_EQ(Player().openObjectNumber, hired ? 7 : 6);
        EXPECT_EQ(Player().assistants.size(), hired ? 1u : 0u);
        EXPECT_EQ(Post("CashDesk1/Seller").GetAssistantCount(), hired ? 1 : 0);
        EXPECT_EQ(Hires("CashDesk1_Seller_unlocked"), hired ? 1 : 0);
        EXPECT_EQ(heard.openings, hired ? 1 : 0);
        EXPECT_EQ(Offered("RingTable/Loader/hireSpot"), hired) << "the loader, #7, comes next";
        EXPECT_EQ(Offered("CashDesk1/Seller/hireSpot"), !hired);
        // The panel goes away after a hire and stays open after a refusal.
        EXPECT_EQ(engine->GetScene().FindByPath("HirePanel") == nullptr, hired);
        if (hired) {
            const Ravlo::AssistantSaveData& record = Player().assistants.front();
            EXPECT_EQ(record.buildingName, "CashDesk1");
            EXPECT_EQ(record.assistantName, "Seller");
            // Reads the stored text too, since the checks on Player() would also pass for a hire
            // that was never saved.
            const std::string stored = StoredRecord();
            EXPECT_NE(stored.find(R"({"buildingName":"CashDesk1","assistantName":"Seller"})"),
                      std::string::npos)
                << stored;
            EXPECT_NE(stored.find(R"("openObjectNumber":7)"), std::string::npos) << stored;
        }
    }
}

TEST_F(HiringTest, TheNextLaunchBringsTheSellerBackForNothing) {
    LaunchWith(6, 140, {});
    Play(kWalkOn);
    Play(kPress);
    ASSERT_EQ(Player().openObjectNumber, 7);

    // Launches without writing a record, so the game starts from what the hire above saved.
    Launch(10);
    const AssistantComponent& post = Post("CashDesk1/Seller");
    ASSERT_EQ(post.GetAssistantCount(), 1);
    EXPECT_EQ(post.AssistantList().front()->Transform->Parent(), post.HomePoint());
    EXPECT_TRUE(At<UnlockAssistantComponent>("CashDesk1/Seller/hireSpot").GetStatus());
    EXPECT_FALSE(Offered("CashDesk1/Seller/hireSpot"));
    EXPECT_TRUE(Offered("RingTable/Loader/hireSpot"));
    EXPECT_EQ(Balance(), 0);
    EXPECT_EQ(Player().openObjectNumber, 7);
    EXPECT_EQ(Player().assistants.size(), 1u);
    // Bringing a worker back must not look like a new hire: no design event, opening, vibration or
    // money entry.
    EXPECT_TRUE(DesignEvents().empty());
    EXPECT_EQ(heard.openings, 0);
    EXPECT_EQ(heard.vibrations, 0);
    EXPECT_TRUE(std::none_of(heard.log.begin(), heard.log.end(), [](const std::string& entry) {
        // rfind from position 0 is a prefix test, so it catches each entry that starts with
        // "money".
        return entry.rfind("money", 0) == 0;
    }));
}

// Leaving the spot shrinks the panel away; stepping back on before it is gone opens a fresh
// one, as the upgrade panels do, rather than leaving the player on the spot with none.
TEST_F(HiringTest, APanelClosesOnLeavingAndOpensAgainWhenThePlayerComesBack) {
    LaunchWith(6, 150, {});
    StandAt("CashDesk1/Seller/hireSpot");
    RunFor(0.6);
    ASSERT_NE(engine->GetScene().FindByPath("HirePanel"), nullptr);
    StandAside();
    // Short enough that the old panel is still shrinking when the player returns; the 0.7 s
    // further down is long enough for it to be gone.
    RunFor(0.2);
    StandAt("CashDesk1/Seller/hireSpot");
    RunFor(1);
    const host::Node* panel = engine->GetScene().FindByPath("HirePanel");
    ASSERT_NE(panel, nullptr);
    EXPECT_FLOAT_EQ(panel->LocalScale().x, 1.0f);
    // Full scale and a single entry together show that the new panel has finished growing and the
    // old one is no longer tracked.
    EXPECT_EQ(System<UnlockAssistantSystem>().assistantUI.size(), 1u);

    StandAside();
    RunFor(0.7);
    EXPECT_EQ(engine->GetScene().FindByPath("HirePanel"), nullptr);
    EXPECT_TRUE(System<UnlockAssistantSystem>().assistantUI.empty());
}

// Every post, whatever its kind, gets a worker of the one template, capped in its post's
// colour; a recorded assistant of a building that is not open has no post and is dropped.
TEST_F(HiringTest, EveryRecordedPostIsStaffedFromTheOneTemplate) {
    std::vector<Hire> hires = hallOneStaff;
    hires.push_back({"Nowhere", "Loader"});
    // The counter covers the six stations and five real hires; the extra "Nowhere" entry is not
    // counted in it.
    LaunchWith(11, 0, hires);
    for (const Hire& hire : hallOneStaff) {
        const std::string path = hire.buildingName + "/" + hire.assistantName;
        SCOPED_TRACE(path);
        const AssistantComponent& post = Post(path);
        ASSERT_EQ(post.GetAssistantCount(), 1);
        const host::Node& worker = *post.AssistantList().front()->Transform;
        EXPECT_EQ(worker.Name(), "Assistant");
        EXPECT_EQ(worker.GetComponent<CharacterVisual>()->capTint, post.capColor);
    }
    // Six assistants were recorded and five remain, so the one without a post has left the
    // player's data as well.
    EXPECT_EQ(Player().assistants.size(), hallOneStaff.size());
    EXPECT_FALSE(Offered("CashDesk2/Seller/hireSpot")) << "hall 2 is still closed";
}

}  // namespace
}  // namespace assistant_test
