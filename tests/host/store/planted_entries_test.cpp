/*
 * Places links, a pipe and an oversized file where the store, the analytics log or the whole game
 * expects plain files, and checks how each one reacts. The fixture keeps a file with known text in
 * a separate folder as the target of the links, so any write that follows a link shows up as
 * changed text there. The last test, built only when the path of the game binary is defined, runs
 * the game as a separate process and judges it by its exit status, its error output and the folder
 * it leaves behind.
 */
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>

#include "host/store/analytics.h"
#include "host/store/key_value_store.h"
#include "support/read_text.h"
#include "support/test_engine.h"

namespace {

namespace fs = std::filesystem;

// Entries planted in the data folder where the game reads or writes: the target of a link is
// never read nor written, and nothing blocks.
class PlantedEntriesTest : public ::testing::Test {
protected:
    void SetUp() override {
        dataDir = testing_support::FreshDataDir("planted");
        outside = testing_support::FreshDataDir("planted-outside") / "precious.txt";
        std::ofstream(outside) << "precious";
    }
    fs::path dataDir;
    fs::path outside;
};

TEST_F(PlantedEntriesTest, ALinkAtTheTempNameOfTheNextSaveIsNotWrittenThrough) {
    host::KeyValueStore store(dataDir);
    const fs::path file = store.FileFor("saveKey");
    // The store runs in this process, so its next temp name can be worked out beforehand from the
    // target and getpid().
    fs::create_symlink(outside, file.string() + ".tmp-" + std::to_string(::getpid()));
    store.SetString("saveKey", "record");
    store.Flush();
    EXPECT_EQ(testing_support::ReadText(outside), "precious");
    // The save still goes through, so the link is cleared out of the way rather than making the
    // write fail.
    EXPECT_EQ(testing_support::ReadText(file), "record");
    // Guards against the link itself being renamed into the record's place.
    EXPECT_FALSE(fs::is_symlink(file));
}

TEST_F(PlantedEntriesTest, ALinkAtTheAnalyticsLogIsRefusedWithOneWarning) {
    fs::create_symlink(outside, dataDir / "analytics.jsonl");
    host::Analytics analytics([] { return 0.0; });
    testing::internal::CaptureStderr();
    analytics.OpenFile(dataDir / "analytics.jsonl");
    analytics.DesignEvent("kept_in_memory");
    const std::string error = testing::internal::GetCapturedStderr();
    EXPECT_EQ(testing_support::ReadText(outside), "precious");
    // Compares the whole output, so a second warning for the event that follows would fail the
    // test.
    EXPECT_EQ(error, "lapidary: warning: could not open " + (dataDir / "analytics.jsonl").string() +
                         ": it is a symbolic link\n");
    EXPECT_EQ(analytics.Events().size(), 1u);
}

#ifdef LAPIDARY_BINARY
// The whole game on a data folder whose record is not a plain file: it starts at once with one
// warning naming the file and the reason, moves the entry itself aside and saves afresh.
TEST_F(PlantedEntriesTest, ARecordThatIsNotARegularFileIsSetAsideAndTheGameStarts) {
    struct Case {
        const char* what;
        const char* reason;
    };
    // The reasons follow the entry itself, not its target: "zero" links to a device and "link" to
    // a regular file, yet both are reported as symbolic links.
    const Case cases[] = {{"fifo", "it is not a regular file"},
                          {"zero", "it is a symbolic link"},
                          {"link", "it is a symbolic link"},
                          {"huge", "it is larger than 4 MB"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const fs::path dir = testing_support::FreshDataDir(std::string("planted-") + c.what);
        const fs::path record = dir / "saveKey.json";
        const std::string what = c.what;
        if (what == "fifo") {
            // Opening a pipe for reading normally blocks until a writer comes, and none does here.
            ASSERT_EQ(::mkfifo(record.c_str(), 0600), 0);
        } else if (what == "zero") {
            fs::create_symlink("/dev/zero", record);
        } else if (what == "link") {
            // A well-formed record with a telltale amount: if the game followed the link, 999
            // could turn up in the fresh save checked below.
            std::ofstream(outside) << R"({"resources":[{"Type":0,"Amount":999}]})";
            fs::create_symlink(outside, record);
        } else {
            // 5u << 20 spaces make about 5 MB, over the limit of 4 MB, while the text stays valid
            // JSON, so size alone is the reason to reject it.
            std::ofstream(record) << "{\"tutorial\":1" << std::string(5u << 20, ' ') << "}";
        }
        // Kept beside the data folder, not in it, so the folder holds only what the game and the
        // case put there.
        const fs::path errors = dir.parent_path() / (dir.filename().string() + ".stderr");
        // If the game hangs, timeout ends it after 60 seconds with a non-zero status, which fails
        // the check below instead of stalling the run.
        const std::string command = std::string("timeout 60 '") + LAPIDARY_BINARY +
                                    "' --headless --frames 5 --data-dir '" + dir.string() +
                                    "' 2>'" + errors.string() + "'";
        const int status = std::system(command.c_str());
        ASSERT_TRUE(WIFEXITED(status));
        EXPECT_EQ(WEXITSTATUS(status), 0) << testing_support::ReadText(errors);
        const std::string error = testing_support::ReadText(errors);
        EXPECT_EQ(std::count(error.begin(), error.end(), '\n'), 1) << error;
        EXPECT_NE(error.find(record.string() + " could not be read (" + c.reason + ")"),
                  std::string::npos)
            << error;
        int kept = 0;
        for (const auto& entry : fs::directory_iterator(dir)) {
            // rfind from position 0 tests for a prefix, and its true or false adds 1 or 0 to the
            // count.
            kept += entry.path().filename().string().rfind("saveKey.corrupt-", 0) == 0;
        }
        EXPECT_EQ(kept, 1);
        // symlink_status does not follow links, so a link left in place fails here even if its
        // target is a regular file.
        EXPECT_TRUE(fs::is_regular_file(fs::symlink_status(record)));
        EXPECT_EQ(testing_support::ReadText(record).find("999"), std::string::npos);
    }
    // The "link" case replaced the fixture's text, so this is the content that must have survived
    // the game's run.
    EXPECT_EQ(testing_support::ReadText(outside), R"({"resources":[{"Type":0,"Amount":999}]})");
}
#endif

}  // namespace
