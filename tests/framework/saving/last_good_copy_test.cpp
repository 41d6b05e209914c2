#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <string>

#include "framework/bootstrap/bootstrap.h"
#include "framework/data/player_data_installer.h"
#include "framework/saving/save_extension.h"
#include "support/read_text.h"
#include "support/workshop_fixture.h"

namespace last_good_copy_test {
namespace {

namespace fs = std::filesystem;

class LastGoodCopyTest : public testing_support::WorkshopTest {
protected:
    fs::path Record() const { return dataDir / "saveKey.json"; }

    // Two saves of progress, so that the record has a last good copy from before the latest.
    void PlayTwoSaves() {
        Launch();
        Player().startPack = 3;
        Ravlo::Bootstrap::Of(*engine).SaveGame();
        before = StoredRecord();
        Player().startPack = 4;
        Ravlo::Bootstrap::Of(*engine).SaveGame();
        latest = StoredRecord();
        engine.reset();
    }

    int KeptAside() const {
        int kept = 0;
        for (const auto& entry : fs::directory_iterator(dataDir)) {
            kept += entry.path().filename().string().rfind("saveKey.corrupt-", 0) == 0;
        }
        return kept;
    }

    std::string before;
    std::string latest;
};

// A record damaged on disk (one digit changed, as a bad sector or a careless edit does) loads
// the copy from before its latest save instead of a new game; the damaged one is kept aside.
TEST_F(LastGoodCopyTest, ARecordFailingItsChecksumLoadsTheLastGoodCopy) {
    PlayTwoSaves();
    std::string damaged = latest;
    damaged.replace(damaged.find("\"startPack\":4"), 13, "\"startPack\":9");
    std::ofstream(Record(), std::ios::trunc) << damaged;
    testing::internal::CaptureStderr();
    Launch();
    const std::string warnings = testing::internal::GetCapturedStderr();
    EXPECT_EQ(Player().startPack, 3);
    EXPECT_EQ(std::count(warnings.begin(), warnings.end(), '\n'), 1) << warnings;
    EXPECT_NE(warnings.find("does not match its checksum"), std::string::npos) << warnings;
    EXPECT_NE(warnings.find("loaded the last good copy"), std::string::npos) << warnings;
    EXPECT_EQ(KeptAside(), 1);
    // Saved under its own name at once: the start after this one needs no copy.
    engine.reset();
    Launch();
    EXPECT_EQ(Player().startPack, 3);
}

// A record with no checksum beside it (edited by hand, or written before checksums) loads as
// it is, and so does an edit of the record alone once its checksum file is removed.
TEST_F(LastGoodCopyTest, ARecordWithNoChecksumStillLoads) {
    PlayTwoSaves();
    std::string edited = latest;
    edited.replace(edited.find("\"startPack\":4"), 13, "\"startPack\":7");
    std::ofstream(Record(), std::ios::trunc) << edited;
    fs::remove(dataDir / "saveKey.sum");
    testing::internal::CaptureStderr();
    Launch();
    EXPECT_EQ(testing::internal::GetCapturedStderr(), "");
    EXPECT_EQ(Player().startPack, 7);
    EXPECT_EQ(KeptAside(), 0);
}

// Unreadable as JSON, with no good copy to fall back on: kept aside and a new game, as before.
TEST_F(LastGoodCopyTest, ABrokenRecordWithoutAGoodCopyStartsFresh) {
    fs::create_directories(dataDir);
    std::ofstream(Record()) << "{\"startPack\":";
    testing::internal::CaptureStderr();
    Launch();
    const std::string warnings = testing::internal::GetCapturedStderr();
    EXPECT_NE(warnings.find("started from the defaults"), std::string::npos) << warnings;
    EXPECT_EQ(Player().startPack, 0);
    EXPECT_EQ(KeptAside(), 1);
}

}  // namespace
}  // namespace last_good_copy_test
