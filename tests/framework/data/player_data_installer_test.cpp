/*
 * Each test starts an engine on a data directory that holds either no record or a chosen text
 * under "saveKey". It then compares the loaded player data, the standard-error output and the
 * files left behind. The stored text has to be in place before the start, because loading,
 * checking and setting aside happen while the engine starts. Changes made through the installer's
 * data reach the disk after a save and a flush, and the written text is compared as a string, so
 * key order matters. Tests that loop over several texts rebuild the fixture for each one.
 */
#include "framework/data/player_data_installer.h"

#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

#include "framework/bootstrap/bootstrap.h"
#include "framework/support/framework_fixture.h"
#include "host/store/key_value_store.h"
#include "support/read_text.h"

namespace framework_test {
namespace {

// Compared character for character with a saved record, so the keys stand in the order in which
// the record is written.
constexpr const char* defaults =
    R"({"gameLaunch":false,"tutorial":0,"resources":[],"buildings":[],"assistants":[],)"
    R"("playerUpgrades":[],"startPack":0,"openObjectNumber":0})";

class PlayerDataInstallerTest : public FrameworkTest {
protected:
    // Starts with this text already stored under "saveKey", as the store keeps it.
    void StartWithStored(const std::string& text) {
        // The temporary stream closes at the end of this statement, so the whole text is on disk
        // before the engine starts. Binary mode keeps the bytes exact, which matters for the tests
        // that compare the kept file with the stored text.
        std::ofstream(dataDir / "saveKey.json", std::ios::binary) << text;
        Start(StartScene({{"useArray", true}, {"getFromScene", true}, {"gameStatesOrder", {2}}},
                         {Setuper("Gameplay", 2, {}, {System("A", "TestSystemA")})}));
    }
    void StartWithoutRecord() {
        Start(StartScene({{"useArray", true}, {"getFromScene", true}, {"gameStatesOrder", {2}}},
                         {Setuper("Gameplay", 2, {}, {System("A", "TestSystemA")})}));
    }
    // Looks the installer up on each call, so it follows the engine after a test has torn the
    // fixture down and set it up again.
    Ravlo::PlayerData& Data() {
        return *At<Ravlo::PlayerDataInstaller>("Installers/PlayerDataInstaller")->data;
    }
    // Flushes first, so the result does not depend on when the store would write the file by
    // itself.
    std::string Saved() {
        engine->Store().Flush();
        return testing_support::ReadText(dataDir / "saveKey.json");
    }
    std::vector<std::filesystem::path> KeptAside() const {
        std::vector<std::filesystem::path> kept;
        for (const auto& entry : std::filesystem::directory_iterator(dataDir)) {
            // rfind with position 0 can match only at the start of the name, which makes this a
            // prefix test. The order of directory entries is unspecified, so callers assert a
            // count of 1 before they use the first path.
            if (entry.path().filename().string().rfind("saveKey.corrupt-", 0) == 0) {
                kept.push_back(entry.path());
            }
        }
        return kept;
    }
};

TEST_F(PlayerDataInstallerTest, WithoutARecordTheDefaultsAreUsedAndNothingIsWrittenUntilASave) {
    StartWithoutRecord();
    // Forces out any pending write. Without the flush, a record queued during the start could go
    // unnoticed by the check below.
    engine->Store().Flush();
    EXPECT_FALSE(std::filesystem::exists(dataDir / "saveKey.json"));
    // Compares addresses: the system was handed the installer's own object and not a copy, so a
    // change made through either is seen by both.
    EXPECT_EQ(At<LoggedSystem<1>>("Gameplay/A")->atInit.player.get(), &Data());

    Data().tutorial = 2;
    Ravlo::Bootstrap::Of(*engine).SaveGame();
    EXPECT_EQ(Saved(),
              R"({"gameLaunch":false,"tutorial":2,"resources":[],"buildings":[],"assistants":[],)"
              R"("playerUpgrades":[],"startPack":0,"openObjectNumber":0})");
}

TEST_F(PlayerDataInstallerTest, AStoredRecordIsMergedAndRewrittenWithoutUnknownKeys) {
    // "legacy" is no field of the record and vanishes on the next save, while fields absent here,
    // such as openObjectNumber, take their defaults.
    StartWithStored(R"({"gameLaunch":true,"legacy":1,"resources":[{"Type":0,"Amount":40}]})");
    EXPECT_TRUE(Data().gameLaunch);
    ASSERT_EQ(Data().resources.size(), 1u);
    EXPECT_EQ(Data().resources[0].Amount, 40);
    EXPECT_EQ(Data().openObjectNumber, 0);
    Ravlo::Bootstrap::Of(*engine).SaveGame();
    EXPECT_EQ(Saved(), R"({"gameLaunch":true,"tutorial":0,"resources":[{"Type":0,"Amount":40}],)"
                       R"("buildings":[],"assistants":[],"playerUpgrades":[],"startPack":0,)"
                       R"("openObjectNumber":0})");
}

TEST_F(PlayerDataInstallerTest, AnUnreadableRecordIsKeptAsideWithOneWarningAndPlayStartsFresh) {
    // Four ways to be unreadable: text cut off in the middle, a string where a number belongs, a
    // fraction where an integer belongs, and bytes that cannot begin JSON text.
    const char* texts[] = {"{\"tutorial\":", R"({"tutorial":"7"})",
                           R"({"resources":[{"Amount":1.5}]})", "\xff\xfe"};
    for (const char* text : texts) {
        SCOPED_TRACE(text);
        // Each text needs a fixture of its own, since the count of kept files below must come from
        // this text alone.
        TearDown();
        SetUp();
        // Capturing begins after the set-up and ends right after the start, so the text holds just
        // what the start printed.
        testing::internal::CaptureStderr();
        StartWithStored(text);
        const std::string warnings = testing::internal::GetCapturedStderr();

        EXPECT_EQ(Data().tutorial, 0);
        EXPECT_TRUE(Data().resources.empty());
        const auto kept = KeptAside();
        ASSERT_EQ(kept.size(), 1u);
        EXPECT_EQ(testing_support::ReadText(kept[0]), text);
        EXPECT_EQ(std::count(warnings.begin(), warnings.end(), '\n'), 1) << warnings;
        EXPECT_NE(warnings.find(kept[0].string()), std::string::npos) << warnings;
        // The text now lives only in the kept file. The save below then writes the defaults under
        // the key and must leave that file untouched.
        EXPECT_FALSE(engine->Store().HasKey("saveKey"));

        Ravlo::Bootstrap::Of(*engine).SaveGame();
        EXPECT_EQ(Saved(), defaults);
        EXPECT_EQ(testing_support::ReadText(kept[0]), text);
        EXPECT_FALSE(engine->Failure());
    }
}

// Values that parse but no game saved: the stored text is kept aside whole, one warning names
// the fields out of range, and play goes on with the record clamped (what was valid stays).
TEST_F(PlayerDataInstallerTest, ARecordOutOfRangeIsKeptAsideAndClampedIntoRange) {
    struct Case {
        const char* stored;
        const char* fields;  // as the warning names them
        // Compared as a prefix, so startPack and openObjectNumber, which are written after the
        // assistants, lie outside this comparison.
        const char* saved;   // the record saved next, between "{" and the assistants
    };
    // A number out of range moves to the nearest bound: tutorial 9 becomes 7 and Amount -5 becomes
    // 0. A bad resource Type drops the entry instead. In the third case Type 7 goes, and so does
    // the second entry of Type 0, leaving Amount 8. The warning counts positions in the stored
    // text, hence resources[0] and resources[2].
    const Case cases[] = {
        {R"({"tutorial":9,"startPack":3})", "field 'tutorial'",
         R"("gameLaunch":false,"tutorial":7,"resources":[],"buildings":[],)"},
        {R"({"resources":[{"Type":0,"Amount":-5}]})", "field 'resources[0].Amount'",
         R"("gameLaunch":false,"tutorial":0,"resources":[{"Type":0,"Amount":0}],"buildings":[],)"},
        {R"({"resources":[{"Type":7,"Amount":5},{"Type":0,"Amount":8},{"Type":0,"Amount":9}]})",
         "fields 'resources[0].Type', 'resources[2].Type'",
         R"("gameLaunch":false,"tutorial":0,"resources":[{"Type":0,"Amount":8}],"buildings":[],)"},
        {R"({"buildings":[{"Name":"A","Price":-1},{"Name":"B","Price":4}],"openObjectNumber":1})",
         "field 'buildings[0].Price'",
         R"("gameLaunch":false,"tutorial":0,"resources":[],)"
         R"("buildings":[{"Name":"A","Price":0},{"Name":"B","Price":4}],)"},
        {R"({"playerUpgrades":[2147483647,-1,3]})",
         "fields 'playerUpgrades[0]', 'playerUpgrades[1]'",
         R"("gameLaunch":false,"tutorial":0,"resources":[],"buildings":[],)"},
        {R"({"startPack":-100000})", "field 'startPack'",
         R"("gameLaunch":false,"tutorial":0,"resources":[],"buildings":[],)"},
        {R"({"openObjectNumber":-2147483648})", "field 'openObjectNumber'",
         R"("gameLaunch":false,"tutorial":0,"resources":[],"buildings":[],)"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.stored);
        TearDown();
        SetUp();
        testing::internal::CaptureStderr();
        StartWithStored(c.stored);
        const std::string warnings = testing::internal::GetCapturedStderr();
        const auto kept = KeptAside();
        ASSERT_EQ(kept.size(), 1u);
        EXPECT_EQ(testing_support::ReadText(kept[0]), c.stored);
        EXPECT_EQ(std::count(warnings.begin(), warnings.end(), '\n'), 1) << warnings;
        // The phrase is matched as one piece from " has " to " out of range", so a further field
        // named in the list would fail the check.
        EXPECT_NE(warnings.find(" has " + std::string(c.fields) + " out of range"),
                  std::string::npos)
            << warnings;
        EXPECT_NE(warnings.find(kept[0].string()), std::string::npos) << warnings;
        // Saved clamped at once, before any change of progress asks for a save.
        EXPECT_EQ(Saved().rfind("{" + std::string(c.saved), 0), 0u) << Saved();
    }
    // The engine left after the loop belongs to the last case, whose openObjectNumber of
    // -2147483648 was raised to 0.
    EXPECT_EQ(Data().startPack, 0);
    EXPECT_EQ(Data().openObjectNumber, 0);
}

TEST_F(PlayerDataInstallerTest, AValidRecordAtTheEdgesOfItsRangesSavesBackByteForByte) {
    // Values that clamping must leave alone: 7 is what tutorial 9 was lowered to above, and
    // 2147483647 is the largest 32-bit signed integer. The keys follow the order of saving, so the
    // text can come back identical.
    const std::string record =
        R"({"gameLaunch":true,"tutorial":7,"resources":[{"Type":0,"Amount":2147483647}],)"
        R"("buildings":[{"Name":"A","Price":0},{"Name":"B","Price":2147483647}],)"
        R"("assistants":[{"buildingName":"A","assistantName":"P"}],)"
        R"("playerUpgrades":[0,1000,37],"startPack":2147483647,"openObjectNumber":2147483647})";
    testing::internal::CaptureStderr();
    StartWithStored(record);
    EXPECT_EQ(testing::internal::GetCapturedStderr(), "");
    Ravlo::Bootstrap::Of(*engine).SaveGame();
    EXPECT_EQ(Saved(), record);
    EXPECT_TRUE(KeptAside().empty());
}

}  // namespace
}  // namespace framework_test
