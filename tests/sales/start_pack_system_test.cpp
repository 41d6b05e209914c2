/*
 * Tests the pack of 50 items that a new player picks up, each worth 5 of money, for 250 in all.
 * The player's startPack counts items taken while the pack's own count holds what remains, and
 * both are followed across pick-up, leaving, quitting and loading. Launching again on the same
 * data folder plays the part of the same player coming back, so what survives is what reached the
 * saved record.
 */
#include "game/sales/start_pack_system.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <fstream>
#include <nlohmann/json.hpp>

#include "support/workshop_fixture.h"

namespace sales_test {
namespace {

using StartPackSystemTest = testing_support::WorkshopTest;

// Looks the pack up afresh on every call and gives null when there is none, which is the state
// after it is emptied. A pointer kept across a pick-up or a Launch could outlive its pack.
StartPackComponent* Pack(host::Engine& engine) {
    const auto packs = StartPackComponent::Hashset(engine).Snapshot();
    return packs.empty() ? nullptr : packs.front();
}

TEST_F(StartPackSystemTest, ANewGameCollectsFiftyItemsWorthTwoHundredFiftyOnce) {
    Launch();
    EXPECT_EQ(Game().moneyPack, 5);
    ASSERT_NE(Pack(*engine), nullptr);
    EXPECT_EQ(Pack(*engine)->GetMoneyCount(), 50);
    // Straight in while the items are still landing on the pack.
    StandAt("Hall1/StartPack");
    ASSERT_TRUE(RunUntil([&] { return Player().startPack == 50; }, 5));
    EXPECT_EQ(Balance(), 250);
    EXPECT_EQ(Pack(*engine), nullptr) << "an emptied pack is gone";
    const auto record = nlohmann::json::parse(StoredRecord());
    EXPECT_EQ(record["startPack"], 50);
    EXPECT_EQ(record["resources"][0]["Amount"], 250);

    Launch();
    EXPECT_EQ(Pack(*engine), nullptr) << "and stays gone on the next launch";
    EXPECT_EQ(engine->GetScene().FindByPath("Hall1/StartPack"), nullptr);
}

TEST_F(StartPackSystemTest, QuittingHalfwayLaysOutOnlyWhatIsLeft) {
    Launch();
    StandAt("Hall1/StartPack");
    // Waits for exactly 20 credited items, worth 20 * 5 = 100. The next launch lays out 50 - 20 =
    // 30, whatever the pack showed at the moment of quitting.
    ASSERT_TRUE(RunUntil([&] { return Player().startPack == 20; }, 5));
    EXPECT_EQ(Balance(), 100);
    Launch();  // quit: the items still in flight are lost along with their credit
    ASSERT_NE(Pack(*engine), nullptr);
    EXPECT_EQ(Pack(*engine)->GetMoneyCount(), 30);
    EXPECT_EQ(Player().startPack, 20);
    EXPECT_EQ(Balance(), 100);
}

TEST_F(StartPackSystemTest, LeavingThePackStopsThePickUpUntilTheNextVisit) {
    Launch();
    RunFor(1);
    StandAt("Hall1/StartPack");
    ASSERT_TRUE(RunUntil([&] { return Pack(*engine)->GetMoneyCount() < 45; }, 2));
    StandAside();
    Frames(3);
    const int left = Pack(*engine)->GetMoneyCount();
    RunFor(1);
    EXPECT_EQ(Pack(*engine)->GetMoneyCount(), left);
    // The second of waiting also lets items already in flight land and pay: with 44 left the
    // balance is 5 * 6 = 30.
    EXPECT_EQ(Balance(), 5 * (50 - left));
}

// -100,000 taken used to lay out 100,050 items (38 s of start); more than a full pack is no
// count this scene saves either. Both are clamped into the pack, with one warning.
TEST_F(StartPackSystemTest, ASavedCountOutsideThePackIsClampedIntoIt) {
    struct Case {
        const char* stored;
        int laid;
        int taken;
    };
    for (const Case& c : {Case{"-100000", 50, 0}, Case{"999", 0, 50}, Case{"2147483647", 0, 50}}) {
        SCOPED_TRACE(c.stored);
        Store(std::string("{\"startPack\":") + c.stored + "}");
        // Capturing has to start before Launch, as the warning is printed while the record is
        // loaded.
        testing::internal::CaptureStderr();
        Launch();
        const std::string warnings = testing::internal::GetCapturedStderr();
        EXPECT_EQ(Pack(*engine) != nullptr ? Pack(*engine)->GetMoneyCount() : 0, c.laid);
        EXPECT_EQ(Player().startPack, c.taken);
        EXPECT_EQ(std::count(warnings.begin(), warnings.end(), '\n'), 1) << warnings;
        EXPECT_NE(warnings.find("field 'startPack' out of range"), std::string::npos) << warnings;
        EXPECT_EQ(nlohmann::json::parse(StoredRecord())["startPack"], c.taken);
    }
}

#ifdef LAPIDARY_BINARY
TEST_F(StartPackSystemTest, AScriptedWalkToThePackGivesTheStartingCapital) {
    const std::filesystem::path report = dataDir / "report.json";
    const std::string command =
        std::string(LAPIDARY_BINARY) + " --headless --script " + std::string(LAPIDARY_ASSETS_DIR) +
        "/../tests/sales/data/start_pack.json" + " --data-dir " + dataDir.string() + " --report " +
        report.string() + " >/dev/null 2>&1";
    // The binary runs as its own process with its output discarded, so the exit code and the
    // report are the evidence.
    ASSERT_EQ(std::system(command.c_str()), 0) << command;
    std::ifstream in(report);
    const auto result = nlohmann::json::parse(in);
    EXPECT_EQ(result["balance"], 250);
    EXPECT_EQ(result["save"]["startPack"], 50);
}
#endif

}  // namespace
}  // namespace sales_test
