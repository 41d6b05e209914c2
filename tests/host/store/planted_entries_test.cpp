#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>

#include "host/navigation/nav_mesh_cache.h"
#include "host/store/analytics.h"
#include "host/store/data_dir_lock.h"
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
    EXPECT_EQ(error, "lapidary: warning: could not open " + (dataDir / "analytics.jsonl").string() +
                         ": it is a symbolic link\n");
    EXPECT_EQ(analytics.Events().size(), 1u);
}

// What the walkable-mesh cache and the analytics log meet: a link for the cache folder, a FIFO
// at a mesh's name, a file linked from outside at the log's. Nothing is written through, and
// nothing waits.
TEST_F(PlantedEntriesTest, TheMeshCacheAndTheLogNeitherWriteThroughNorWait) {
    host::NavMeshCache::Entry entry;
    entry.tile.assign(64, 7);
    {
        SCOPED_TRACE("a link at the cache folder");
        const fs::path elsewhere = outside.parent_path() / "elsewhere";
        fs::create_directories(elsewhere);
        fs::create_symlink(elsewhere, dataDir / "cache");
        testing::internal::CaptureStderr();
        EXPECT_FALSE(host::NavMeshCache(dataDir / "cache").Save(1, entry));
        EXPECT_NE(testing::internal::GetCapturedStderr().find("it is a symbolic link"),
                  std::string::npos);
        EXPECT_TRUE(fs::is_empty(elsewhere));
        fs::remove(dataDir / "cache");
    }
    {
        SCOPED_TRACE("a FIFO at a mesh");
        const host::NavMeshCache cache(dataDir / "cache");
        fs::create_directories(dataDir / "cache");
        ASSERT_EQ(::mkfifo(cache.FileFor(2).c_str(), 0600), 0);
        EXPECT_FALSE(cache.Load(2));
        testing::internal::CaptureStderr();
        EXPECT_FALSE(cache.Save(2, entry));
        testing::internal::GetCapturedStderr();
        EXPECT_TRUE(cache.Save(3, entry));
        EXPECT_TRUE(cache.Load(3));
    }
    {
        SCOPED_TRACE("a hard link at the log");
        fs::create_hard_link(outside, dataDir / "analytics.jsonl");
        host::Analytics analytics([] { return 0.0; });
        testing::internal::CaptureStderr();
        analytics.OpenFile(dataDir / "analytics.jsonl");
        analytics.DesignEvent("kept_in_memory");
        EXPECT_NE(testing::internal::GetCapturedStderr().find("it has other hard links"),
                  std::string::npos);
        EXPECT_EQ(testing_support::ReadText(outside), "precious");
    }
}

// A data folder deleted and made again while the game runs: the log goes on in the new folder,
// this run's earlier events first.
TEST_F(PlantedEntriesTest, TheLogFollowsADataFolderMadeAgain) {
    host::Analytics analytics([] { return 0.0; });
    analytics.OpenFile(dataDir / "analytics.jsonl");
    analytics.DesignEvent("before");
    fs::remove_all(dataDir);
    fs::create_directories(dataDir);
    analytics.DesignEvent("after");
    const std::string log = testing_support::ReadText(dataDir / "analytics.jsonl");
    EXPECT_LT(log.find("before"), log.find("after")) << log;
}

// The lock refuses what is not a lock file, and a lock file removed while held stops the saves
// (with the banner) before another copy could save over this one.
TEST_F(PlantedEntriesTest, ALockThatIsNotALockFileOrIsLostStopsTheSaves) {
    const fs::path lockFile = dataDir / host::DataDirLock::kFileName;
    fs::create_directories(lockFile);
    std::string why;
    EXPECT_EQ(host::DataDirLock::Acquire(dataDir, &why).Result(),
              host::DataDirLock::Outcome::Refused);
    fs::remove(lockFile);
    fs::create_symlink(outside, lockFile);
    EXPECT_EQ(host::DataDirLock::Acquire(dataDir).Result(), host::DataDirLock::Outcome::Refused);
    fs::remove(lockFile);

    const host::DataDirLock lock = host::DataDirLock::Acquire(dataDir);
    ASSERT_EQ(lock.Result(), host::DataDirLock::Outcome::Held);
    host::KeyValueStore store(dataDir);
    store.SetGuard([&lock] { return lock.Lost(); });
    store.SetString("saveKey", "first");
    store.Flush();
    EXPECT_TRUE(store.Saving());
    fs::remove(lockFile);
    testing::internal::CaptureStderr();
    store.SetString("saveKey", "second");
    store.Flush();
    EXPECT_NE(testing::internal::GetCapturedStderr().find("lapidary.lock was removed or replaced"),
              std::string::npos);
    EXPECT_FALSE(store.Saving());
    EXPECT_EQ(testing_support::ReadText(store.FileFor("saveKey")), "first");
}

// A folder at the settings' name fails that one record, named; the progress still saves and
// no banner claims otherwise.
TEST_F(PlantedEntriesTest, AFolderAtTheSettingsFailsOnlyThatRecord) {
    fs::create_directories(dataDir / "settingsKey.json");
    host::KeyValueStore store(dataDir);
    testing::internal::CaptureStderr();
    store.SetString("settingsKey", "{}");
    store.SetString("saveKey", "record");
    store.Flush();
    const std::string error = testing::internal::GetCapturedStderr();
    EXPECT_NE(error.find("settingsKey.json: it is a folder"), std::string::npos) << error;
    EXPECT_EQ(error.find("progress is not being saved"), std::string::npos) << error;
    EXPECT_TRUE(store.Saving());
    EXPECT_EQ(testing_support::ReadText(store.FileFor("saveKey")), "record");
}

#ifdef LAPIDARY_BINARY
// The whole game on a data folder whose record is not a plain file: it starts at once with one
// warning naming the file and the reason, moves the entry itself aside and saves afresh.
TEST_F(PlantedEntriesTest, ARecordThatIsNotARegularFileIsSetAsideAndTheGameStarts) {
    struct Case {
        const char* what;
        const char* reason;
    };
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
            ASSERT_EQ(::mkfifo(record.c_str(), 0600), 0);
        } else if (what == "zero") {
            fs::create_symlink("/dev/zero", record);
        } else if (what == "link") {
            std::ofstream(outside) << R"({"resources":[{"Type":0,"Amount":999}]})";
            fs::create_symlink(outside, record);
        } else {
            std::ofstream(record) << "{\"tutorial\":1" << std::string(5u << 20, ' ') << "}";
        }
        const fs::path errors = dir.parent_path() / (dir.filename().string() + ".stderr");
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
            kept += entry.path().filename().string().rfind("saveKey.corrupt-", 0) == 0;
        }
        EXPECT_EQ(kept, 1);
        // Asserted: reading a FIFO that is still there would wait for a writer for ever.
        ASSERT_TRUE(fs::is_regular_file(fs::symlink_status(record)));
        EXPECT_EQ(testing_support::ReadText(record).find("999"), std::string::npos);
    }
    EXPECT_EQ(testing_support::ReadText(outside), R"({"resources":[{"Type":0,"Amount":999}]})");
}
#endif

}  // namespace
