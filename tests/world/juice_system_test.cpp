/*
 * Plays the real game and watches the short effects that JuiceSystem and OccluderCutSystem add:
 * pops, flashes, confetti, squashes, coin bursts, dust and the awning that drops. Each test
 * launches the workshop, triggers an effect through a script, a signal, an input or a new player
 * position, then lets enough game time pass for it to end. Most checks come in pairs, one that the
 * effect was visible and one that the scene returned to its earlier state. Durations are read from
 * the systems' own fields, so tuning them does not break the waits.
 */
#include "game/world/juice_system.h"

#include "game/world/occluder_cut_system.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <optional>
#include <string>

#include "host/app/script_player.h"
#include "host/input/input_module.h"
#include "host/scene/node.h"
#include "host/view/sparkle_burst.h"
#include "host/view/visual.h"
#include "support/read_text.h"
#include "support/workshop_fixture.h"

namespace world_test {
namespace {

using JuiceSystemTest = testing_support::WorkshopTest;

// Counts the bursts alive in the scene at this moment, not those started so far, so the number
// falls again as effects expire.
int Bursts(host::Engine& engine) {
    return static_cast<int>(engine.GetScene().FindComponents<host::SparkleBurst>().size());
}

// The assets folder sits directly in the repository root, so its parent leads to the test data.
std::filesystem::path Repo() {
    return std::filesystem::path(LAPIDARY_ASSETS_DIR).parent_path();
}

// Walks up the parents until it meets root. A node counts as being under itself, and a null node
// gives false.
bool Under(const host::Node* node, const host::Node& root) {
    for (; node != nullptr; node = node->Parent()) {
        if (node == &root) {
            return true;
        }
    }
    return false;
}

// Whatever the player buys pops in, throws confetti and flashes for a moment, and then wears
// exactly the size and tints it had: a station paid for in its zone, hall 2's room, and the
// station a hired worker now staffs.
TEST_F(JuiceSystemTest, EveryPurchaseFlashesWhatWasBoughtAndGivesItsTintsBack) {
    const std::string hallOne =
        testing_support::ReadText(Repo() / "tests/unlocking/data/hall_one_bought_record.json");
    const std::string sellerOffered =
        R"({"gameLaunch":true,"tutorial":7,"startPack":50,"openObjectNumber":6,)"
        R"("resources":[{"Type":0,"Amount":150}],"buildings":[{"Name":"CashDesk1","Price":0},)"
        R"({"Name":"RingTable","Price":0},{"Name":"StoneSource","Price":0},)"
        R"({"Name":"GoldSource","Price":0},{"Name":"SilverSource","Price":0},)"
        R"({"Name":"EarringsTable","Price":0}]})";
    // record is the save stored before the launch, script the moves that make the purchase, and
    // bought the path of the node under which every popping or flashing visual must lie.
    struct Case {
        const char* name;
        std::string record;
        const char* script;
        const char* bought;
    };
    const Case cases[] = {
        {"a station",
         R"({"gameLaunch":true,"tutorial":7,"startPack":50,"resources":[{"Type":0,"Amount":100}]})",
         R"([{"walkTo":"CashDesk1/unlockZone"},{"wait":4}])", "Hall1/CashDesk1"},
        {"hall 2", hallOne, R"([{"walkTo":"Hall2/locationClose/zone"},{"wait":4}])",
         "Hall2/locationOpen"},
        {"a hire", sellerOffered,
         R"([{"walkTo":"CashDesk1/Seller/hireSpot"},{"wait":0.5},{"click":"HirePanel/Hire"},)"
         R"({"wait":0.5}])",
         "Hall1/CashDesk1"},
    };
    for (const Case& purchase : cases) {
        SCOPED_TRACE(purchase.name);
        // The record has to be stored before Launch, which starts the game from it; the references
        // below are looked up again for each case for the same reason.
        Store(purchase.record);
        Launch();
        const auto& juice = System<JuiceSystem>();
        const host::Node& bought = Node(purchase.bought);
        host::ScriptPlayer script = host::ScriptPlayer::FromJson(purchase.script, "buy");
        ASSERT_FALSE(script.Validate(*engine));
        std::optional<JuiceSystem::Flash> lit;
        int flashes = 0;
        float largest = 0;
        bool confetti = false;
        // The script, then the pop and the flash played out.
        double after = -1;
        // A negative after means the script is still running. Once it finishes, after becomes the
        // current time plus the longer of the two effects and a small margin, and the loop goes on
        // until then. With a flash of 0.4 s and a pop of 0.3 s, for example, that is 0.45 s more.
        while (after < 0 || Now() < after) {
            if (!script.Finished()) {
                script.Tick(*engine);
            } else if (after < 0) {
                after = Now() + std::max(juice.flashTime, juice.popTime) + 0.05;
            }
            engine->Frame();
            // Pops are sampled in every frame because the overshoot lasts only briefly; largest
            // keeps the peak for the check after the loop.
            for (const JuiceSystem::Pop& pop : juice.Pops()) {
                ASSERT_NE(pop.visual.Get(), nullptr);
                EXPECT_TRUE(Under(&pop.visual->GetNode(), bought));
                largest = std::max(largest, pop.visual->displayScale.x);
            }
            for (const host::SparkleBurst* burst :
                 engine->GetScene().FindComponents<host::SparkleBurst>()) {
                // Bursts serve several effects, so the confetti is told apart by the name of the
                // burst's parent node.
                const host::Node* effect = burst->GetNode().Parent();
                confetti = confetti || (effect != nullptr && effect->Name() == "EffectConfetti");
            }
            if (!juice.Flashes().empty() && !lit) {
                // Taken once, on the first frame that shows a flash, and as a copy: the system's
                // own list is empty by the time the tints are compared at the end.
                lit = juice.Flashes().front();
                flashes = static_cast<int>(juice.Flashes().size());
                for (std::size_t i = 0; i < lit->visuals.size(); ++i) {
                    const host::Visual* visual = lit->visuals[i].Get();
                    ASSERT_NE(visual, nullptr);
                    EXPECT_TRUE(Under(&visual->GetNode(), bought)) << visual->GetNode().Path();
                    // tints[i] belongs to visuals[i] and holds the colour from before the flash,
                    // so the red now shown must lie above it.
                    EXPECT_GT(visual->tint.r, lit->tints[i].r);
                }
            }
        }
        // The error text is evaluated only when the assertion fails, so front() is not called on
        // the list of a script that succeeded.
        ASSERT_FALSE(script.Failed()) << script.Errors().front();
        ASSERT_TRUE(lit.has_value());
        EXPECT_EQ(flashes, 1);
        EXPECT_FALSE(lit->visuals.empty());
        // What was bought popped in past its size and came to rest exactly on it.
        EXPECT_GT(largest, 1.05f);
        EXPECT_TRUE(confetti);
        EXPECT_TRUE(juice.Pops().empty());
        for (const host::Visual* visual : bought.GetComponentsInChildren<host::Visual>()) {
            // An exact comparison: a pop that stopped a little short of full size would leave the
            // object slightly wrong for good.
            EXPECT_EQ(visual->displayScale, glm::vec3(1)) << visual->GetNode().Path();
        }
        EXPECT_TRUE(juice.Flashes().empty());
        for (std::size_t i = 0; i < lit->visuals.size(); ++i) {
            const host::Visual* visual = lit->visuals[i].Get();
            ASSERT_NE(visual, nullptr);
            EXPECT_EQ(visual->tint, lit->tints[i]) << visual->GetNode().Path();
        }
    }
}

// A pick-up squashes the character once (a second one while it lasts adds nothing) and it
// ends at its own size.
TEST_F(JuiceSystemTest, APickUpSquashesTheCharacterBackToItsSize) {
    Launch();
    auto& juice = System<JuiceSystem>();
    host::Node& player = PlayerNode();
    // Both sounds are sent before a frame runs, so the second arrives while the first squash is
    // still under way.
    engine->Signals().Get<SoundSignal>().Dispatch(SoundKind::PickUp);
    engine->Signals().Get<SoundSignal>().Dispatch(SoundKind::Drop);
    Frames(3);
    EXPECT_NE(player.LocalScale(), glm::vec3(1));
    RunFor(juice.squashTime + 0.05);
    // Compared exactly, so squashes cannot add up to a slow change of the character's size.
    EXPECT_EQ(player.LocalScale(), glm::vec3(1));
}

// Money landing in a quick run bursts once per interval; running raises dust, standing none.
TEST_F(JuiceSystemTest, CoinsBurstPerIntervalAndDustRisesOnlyWhileRunning) {
    Launch();
    auto& juice = System<JuiceSystem>();
    const int start = Bursts(*engine);
    // No frame runs between the five dispatches, so they all fall into one interval and may add a
    // single burst.
    for (int i = 0; i < 5; ++i) {
        engine->Signals().Get<SoundSignal>().Dispatch(SoundKind::CoinCollect);
    }
    EXPECT_EQ(Bursts(*engine), start + 1);

    // Waits until the coin burst has expired, so that its disappearance does not disturb the dust
    // counts that follow.
    RunFor(juice.effectLifetime + 0.1);
    const int still = Bursts(*engine);
    RunFor(1);
    EXPECT_EQ(Bursts(*engine), still) << "no dust while standing";
    // Holds the movement input down from here on, which makes the character run without a script.
    engine->Input().SetOverride(glm::vec2(0, 1));
    RunFor(1);
    // As only live bursts are counted, at least three puffs must exist at the same time after a
    // second of running.
    EXPECT_GE(Bursts(*engine), still + 3);
}

// The entrance's awning drops while the character is under it, so it never hides it, and
// stands again once the character has walked on.
TEST_F(JuiceSystemTest, TheEntranceAwningDropsWhileTheCharacterIsUnderIt) {
    Launch();
    const auto& cutter = System<OccluderCutSystem>();
    host::Node& entrance = Node("Hall1/Entrance");
    ASSERT_EQ(entrance.LocalScale(), glm::vec3(1));
    // Places the character one unit from the entrance along z, which is where the awning would
    // cover it.
    PlayerNode().SetPosition(entrance.Position() + glm::vec3(0, 0, 1));
    RunFor(cutter.cutTime + 0.1);
    EXPECT_NEAR(entrance.LocalScale().y, cutter.lowScale, 1e-4f);
    // Only the height is scaled down; the width stays exactly as it was.
    EXPECT_EQ(entrance.LocalScale().x, 1.0f);
    PlayerNode().SetPosition(glm::vec3(0));
    RunFor(cutter.cutTime + 0.1);
    EXPECT_NEAR(entrance.LocalScale().y, 1.0f, 1e-4f);
}

}  // namespace
}  // namespace world_test
