/*
 * Checks a store that answers reads from memory and mirrors each key to a file of its own through
 * a queue of pending writes. Tests talk to it through its public calls, then look at the folder
 * directly, so memory and disk are compared separately. Because writes are queued, the disk is
 * read only after Flush or after the store is destroyed. Failures are staged by planting
 * directories or regular files where the store needs something else. The last part forks processes
 * that save until they are killed, then checks that the file left behind is one whole record.
 */
#include "host/store/key_value_store.h"
#include "support/read_text.h"

#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <fstream>
#include <nlohmann/json.hpp>
#include <random>
#include <regex>
#include <set>
#include <sstream>
#include <thread>

namespace host {
namespace {

namespace fs = std::filesystem;

// The folder is deleted but not made again, so a test starts with no files from an earlier run and
// the store has to create it. A test that plants files before opening a store must call
// create_directories first.
fs::path StoreTestDir(const std::string& name) {
    const fs::path dir = fs::path(LAPIDARY_DATA_TMP) / "key_value_store" / name;
    fs::remove_all(dir);
    return dir;
}

// Binary mode keeps the text byte for byte. The stream is a temporary, so it is closed and the
// file complete when this returns.
void WriteDisk(const fs::path& file, const std::string& text) {
    std::ofstream(file, std::ios::binary) << text;
}

// Gives the whole content of a folder as a set, so a comparison ignores listing order and also
// fails on a file nobody expected.
std::set<std::string> FileNames(const fs::path& dir) {
    std::set<std::string> names;
    for (const auto& entry : fs::directory_iterator(dir)) {
        names.insert(entry.path().filename().string());
    }
    return names;
}

// Must match the name the store gives its temp file, the target's name plus this process's id.
// With any other name the directory planted in the failed-write test would block nothing and the
// save would succeed.
fs::path TempPathFor(const fs::path& file) {
    fs::path temp = file;
    temp += ".tmp-" + std::to_string(::getpid());
    return temp;
}

TEST(KeyValueStoreTest, RoundTripsThroughMemoryAndDisk) {
    const fs::path dir = StoreTestDir("round_trip");
    {
        KeyValueStore store(dir);
        EXPECT_TRUE(fs::is_directory(dir));
        EXPECT_FALSE(store.HasKey("saveKey"));
        EXPECT_EQ(store.GetString("saveKey"), std::nullopt);

        store.SetString("saveKey", R"({"money":10})");
        store.SetString("empty", "");
        // Visible at once, before any disk write is awaited.
        EXPECT_EQ(store.GetString("saveKey"), R"({"money":10})");
        EXPECT_TRUE(store.HasKey("empty"));
        EXPECT_EQ(store.GetString("empty"), "");
        // No Flush: destruction drains the queue.
    }
    EXPECT_EQ(testing_support::ReadText(dir / "saveKey.json"), R"({"money":10})");

    KeyValueStore reopened(dir);
    EXPECT_EQ(reopened.GetString("saveKey"), R"({"money":10})");
    EXPECT_EQ(reopened.GetString("empty"), "");
    // Read once, then served from memory even if the file changes underneath.
    WriteDisk(dir / "saveKey.json", "changed outside");
    EXPECT_EQ(reopened.GetString("saveKey"), R"({"money":10})");
    // A key first looked up while missing stays missing until set.
    EXPECT_FALSE(reopened.HasKey("later"));
    WriteDisk(dir / "later.json", "x");
    EXPECT_FALSE(reopened.HasKey("later"));
}

TEST(KeyValueStoreTest, EncodesKeysIntoFileNamesInsideTheDataDir) {
    const fs::path dir = StoreTestDir("encoding");
    KeyValueStore store(dir);
    // Bytes outside letters, digits, underscore and hyphen become a percent sign and two hex
    // digits, one byte at a time. The empty key gets a bare "%", which cannot clash with the key
    // "%", since that one becomes "%25". The key with a NUL needs its explicit length of 8, or it
    // would end after "nul".
    const struct {
        std::string key;
        std::string file;
    } cases[] = {
        {"saveKey", "saveKey.json"},
        {"Key_1-b", "Key_1-b.json"},
        {"", "%.json"},
        {"%", "%25.json"},
        {".", "%2E.json"},
        {"..", "%2E%2E.json"},
        {"../x", "%2E%2E%2Fx.json"},
        {"a/b", "a%2Fb.json"},
        {"/etc/passwd", "%2Fetc%2Fpasswd.json"},
        {"..\\up", "%2E%2E%5Cup.json"},
        {"a b:c", "a%20b%3Ac.json"},
        {std::string("nul\0byte", 8), "nul%00byte.json"},
        {"\xC3\xA9\xFF", "%C3%A9%FF.json"},
    };
    std::set<std::string> expected;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.file);
        const fs::path file = store.FileFor(c.key);
        EXPECT_EQ(file.filename().string(), c.file);
        EXPECT_EQ(file.parent_path(), dir);
        store.SetString(c.key, "text of " + c.file);
        expected.insert(c.file);
        // Each value also has a companion file: cutting the 5 characters of ".json" from
        // "saveKey.json" and adding ".sum" gives "saveKey.sum".
        expected.insert(c.file.substr(0, c.file.size() - 5) + ".sum");
    }
    store.Flush();
    // Every hostile key landed as a plain file in the data dir and nowhere else.
    EXPECT_EQ(FileNames(dir), expected);
    KeyValueStore reopened(dir);
    for (const auto& c : cases) {
        EXPECT_EQ(reopened.GetString(c.key), "text of " + c.file) << c.file;
    }
}

TEST(KeyValueStoreTest, CoalescesPendingWritesOfOneKey) {
    const fs::path dir = StoreTestDir("coalesce");
    KeyValueStore store(dir);
    // Keeps the writer busy long enough for the burst below to queue up behind it.
    store.SetString("big", std::string(32 << 20, 'b'));
    for (int i = 0; i < 200; ++i) {
        store.SetString("saveKey", "version " + std::to_string(i));
    }
    store.Flush();
    EXPECT_EQ(testing_support::ReadText(dir / "saveKey.json"), "version 199");
    // "big" once, and "saveKey" at most twice (once if the burst beat the writer to the queue).
    EXPECT_LE(store.WriteCount(), 3u);
    EXPECT_GE(store.WriteCount(), 2u);
}

TEST(KeyValueStoreTest, SetAsideMovesTheFileToAStampedNameAndForgetsTheKey) {
    const fs::path dir = StoreTestDir("set_aside");
    KeyValueStore store(dir);
    EXPECT_EQ(store.SetAside("saveKey"), std::nullopt);

    // Group 1 is the time stamp, group 2 the optional "-N" and group 3 the digits of N alone.
    const std::regex shape(R"(saveKey\.corrupt-(\d{8}-\d{6})(-(\d+))?\.json)");
    std::vector<fs::path> asides;
    for (int i = 0; i < 3; ++i) {
        store.SetString("saveKey", "broken " + std::to_string(i));
        // The text has to be on disk before it is set aside, so that there is a file to move and
        // it holds this round's text.
        store.Flush();
        const auto aside = store.SetAside("saveKey");
        ASSERT_TRUE(aside.has_value());
        asides.push_back(*aside);
        EXPECT_FALSE(store.HasKey("saveKey"));
        EXPECT_FALSE(fs::exists(dir / "saveKey.json"));
    }
    std::smatch first;
    const std::string firstName = asides[0].filename().string();
    ASSERT_TRUE(std::regex_match(firstName, first, shape)) << firstName;
    EXPECT_FALSE(first[2].matched);
    for (int i = 0; i < 3; ++i) {
        const std::string name = asides[i].filename().string();
        std::smatch match;
        ASSERT_TRUE(std::regex_match(name, match, shape)) << name;
        EXPECT_EQ(asides[i].parent_path(), dir);
        EXPECT_EQ(testing_support::ReadText(asides[i]), "broken " + std::to_string(i));
        // Within the same second the later ones take -2, -3.
        if (i > 0 && match[1] == first[1]) {
            EXPECT_EQ(match[3], std::to_string(i + 1));
        }
    }

    KeyValueStore reopened(dir);
    EXPECT_FALSE(reopened.HasKey("saveKey"));
}

TEST(KeyValueStoreTest, SetAsideDropsAQueuedWriteOfTheKey) {
    const fs::path dir = StoreTestDir("set_aside_pending");
    KeyValueStore store(dir);
    store.SetString("saveKey", "old");
    store.Flush();
    store.SetString("saveKey", "new");
    // The writer may or may not have stored "new" by now, so either text is accepted in the moved
    // file. The Flush that follows gives a surviving queued write its chance to bring saveKey.json
    // back, which the checks below would catch.
    const auto aside = store.SetAside("saveKey");
    store.Flush();
    ASSERT_TRUE(aside.has_value());
    const std::string moved = testing_support::ReadText(*aside);
    EXPECT_TRUE(moved == "old" || moved == "new") << moved;
    EXPECT_FALSE(fs::exists(dir / "saveKey.json"));
    EXPECT_FALSE(store.HasKey("saveKey"));
}

TEST(KeyValueStoreTest, FailedWriteReportsTheFileAndKeepsThePreviousOne) {
    const fs::path dir = StoreTestDir("failed_write");
    KeyValueStore store(dir);
    store.SetString("saveKey", "old");
    store.Flush();
    const fs::path file = store.FileFor("saveKey");
    // A directory where the temp file must go makes the write fail before touching the target
    // (not empty, so the failed write's clean-up cannot remove it).
    fs::create_directory(TempPathFor(file));
    WriteDisk(TempPathFor(file) / "keep", "");

    // Every save fails alike while the cause lasts; saying so once is enough.
    testing::internal::CaptureStderr();
    // Two failing saves in a row, so that the line count below can tell one warning per cause from
    // one per save.
    for (const char* text : {"new", "newer"}) {
        store.SetString("saveKey", text);
        store.Flush();
        EXPECT_FALSE(store.Saving());
    }
    const std::string error = testing::internal::GetCapturedStderr();
    EXPECT_EQ(error.rfind("lapidary: warning: ", 0), 0u) << error;
    EXPECT_NE(error.find(file.string()), std::string::npos) << error;
    EXPECT_NE(error.find("File exists"), std::string::npos) << error;
    EXPECT_EQ(std::count(error.begin(), error.end(), '\n'), 1) << error;
    EXPECT_EQ(testing_support::ReadText(file), "old");
    // Memory holds the latest text although the disk still has "old": a failed write does not undo
    // SetString.
    EXPECT_EQ(store.GetString("saveKey"), "newer");

    // Once the cause is gone the next save goes through.
    fs::remove_all(TempPathFor(file));
    store.SetString("saveKey", "newest");
    store.Flush();
    EXPECT_EQ(testing_support::ReadText(file), "newest");
    EXPECT_TRUE(store.Saving());
}

TEST(KeyValueStoreTest, UnusableDataDirReportsButKeepsServingFromMemory) {
    const fs::path dir = StoreTestDir("unusable");
    fs::create_directories(dir);
    WriteDisk(dir / "regular_file", "not a directory");
    // The parent of this path is a regular file, so the folder cannot be created, whatever rights
    // the tests run with.
    const fs::path dataDir = dir / "regular_file" / "lapidary";

    // Capturing starts before the store is made, so a warning given while it opens the folder is
    // caught too.
    testing::internal::CaptureStderr();
    {
        KeyValueStore store(dataDir);
        EXPECT_FALSE(store.Saving());
        store.SetString("saveKey", "text");
        EXPECT_EQ(store.GetString("saveKey"), "text");
        EXPECT_FALSE(store.HasKey("other"));
        store.Flush();
        EXPECT_EQ(store.WriteCount(), 0u);
    }
    // One line for the folder, none for each save that cannot happen.
    const std::string error = testing::internal::GetCapturedStderr();
    EXPECT_EQ(error.rfind("lapidary: warning: ", 0), 0u) << error;
    EXPECT_NE(error.find(dataDir.string()), std::string::npos) << error;
    EXPECT_NE(error.find("progress is not being saved"), std::string::npos) << error;
    EXPECT_EQ(std::count(error.begin(), error.end(), '\n'), 1) << error;
}

TEST(KeyValueStoreTest, UnreadableFileCountsAsPresentAndCanBeSetAside) {
    const fs::path dir = StoreTestDir("unreadable");
    // A directory at the record's name cannot be read as a file even by root, which a test based
    // on permission bits could not promise.
    fs::create_directories(dir / "saveKey.json");
    KeyValueStore store(dir);

    EXPECT_TRUE(store.HasKey("saveKey"));
    EXPECT_EQ(store.GetString("saveKey"), std::nullopt);
    // The caller's one warning gives the reason.
    EXPECT_EQ(store.ReadFault("saveKey"), "it is a folder");

    const auto aside = store.SetAside("saveKey");
    ASSERT_TRUE(aside.has_value());
    EXPECT_TRUE(fs::is_directory(*aside));
    EXPECT_FALSE(store.HasKey("saveKey"));
}

// --- Crash safety: a writer killed at any moment leaves a whole record. ---

std::string Payload(long seq) {
    std::string payload;
    // The sequence number is the seed and mt19937 gives the same output for the same seed, so
    // CheckRecord can rebuild the expected payload from the number alone.
    std::mt19937 bytes(static_cast<unsigned>(seq));
    while (payload.size() < 3000) {
        payload += static_cast<char>('a' + bytes() % 26);
    }
    return payload;
}

std::string Record(long seq) {
    // A cut-off record lacks its closing brace and does not parse; one mixed from two saves parses
    // at best, but its payload does not fit its number.
    return nlohmann::json{{"seq", seq}, {"payload", Payload(seq)}}.dump(2);
}

// Returns the record's sequence number, or fails the test if the text is not a whole record.
long CheckRecord(const std::string& text) {
    // With exceptions turned off, a parse error comes back as a discarded value. EXPECT does not
    // leave the function, hence the separate return of -1 before the fields are read.
    const auto json = nlohmann::json::parse(text, nullptr, false);
    EXPECT_FALSE(json.is_discarded()) << "torn record of " << text.size() << " bytes";
    if (json.is_discarded()) {
        return -1;
    }
    const long seq = json.at("seq").get<long>();
    EXPECT_EQ(json.at("payload").get<std::string>(), Payload(seq));
    return seq;
}

// Body of the forked child. It leaves only through _exit, so it never returns into the test
// runner's code or runs the exit handlers copied from the parent.
[[noreturn]] void SaveForever(const fs::path& dir, long firstSeq, int readyPipe) {
    try {
        KeyValueStore store(dir);
        store.SetString("saveKey", Record(firstSeq));
        // The byte goes down the pipe only after this Flush, so once the parent has read it,
        // firstSeq is known to be on disk.
        store.Flush();
        const char ready = 1;
        if (::write(readyPipe, &ready, 1) != 1) {
            ::_exit(2);
        }
        // Ends the child by itself if the parent fails before killing it.
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
        for (long seq = firstSeq + 1; std::chrono::steady_clock::now() < deadline; ++seq) {
            store.SetString("saveKey", Record(seq));
            // Flushing every eighth save forces regular disk writes; without it, long runs of
            // saves could merge into a few. The saves in between still overlap with the writer.
            if (seq % 8 == 0) {
                store.Flush();
            }
        }
    } catch (...) {
        ::_exit(3);
    }
    ::_exit(0);
}

TEST(KeyValueStoreTest, KilledWriterLeavesAWholeRecord) {
    const fs::path dir = StoreTestDir("crash");
    {
        // This store is closed before the first fork, because fork copies only the calling thread
        // and a child would inherit a store without its writer.
        KeyValueStore store(dir);
        store.SetString("saveKey", Record(0));
    }
    // The fixed seed repeats the same delays, of up to 30 ms, on every run, though the point a
    // kill hits still varies.
    std::mt19937 random(20240611);
    std::uniform_int_distribution<int> delayMicros(0, 30000);
    long lastSeq = 0;
    for (int round = 1; round <= 12; ++round) {
        SCOPED_TRACE("round " + std::to_string(round));
        int fds[2];
        ASSERT_EQ(::pipe(fds), 0);
        // Rounds start a million apart, at 1000000, 2000000 and so on, far more saves than a child
        // manages before its kill. A number above lastSeq therefore comes from this round.
        const long firstSeq = round * 1000000L;
        const pid_t child = ::fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            ::close(fds[0]);
            SaveForever(dir, firstSeq, fds[1]);
        }
        ::close(fds[1]);
        char ready = 0;
        // Blocks until the child is ready. The parent has closed its own write end, so if the
        // child dies early the read returns 0 and the test fails instead of hanging.
        ASSERT_EQ(::read(fds[0], &ready, 1), 1);
        ::close(fds[0]);
        std::this_thread::sleep_for(std::chrono::microseconds(delayMicros(random)));
        ASSERT_EQ(::kill(child, SIGKILL), 0);
        int status = 0;
        ASSERT_EQ(::waitpid(child, &status, 0), child);
        // A child that ended with an exit code was not killed while saving, so the round would
        // prove nothing.
        ASSERT_TRUE(WIFSIGNALED(status)) << "child ended by itself, status " << status;

        const long seq = CheckRecord(testing_support::ReadText(dir / "saveKey.json"));
        // Never older than what the child had confirmed on disk before the kill.
        EXPECT_GE(seq, firstSeq);
        EXPECT_GT(seq, lastSeq);
        lastSeq = seq;
    }

    // The next start ignores and clears what the killed writers left half-done.
    KeyValueStore store(dir);
    EXPECT_EQ(CheckRecord(*store.GetString("saveKey")), lastSeq);
    EXPECT_EQ(FileNames(dir),
              (std::set<std::string>{"saveKey.json", "saveKey.sum", "saveKey.good.json"}));
}

TEST(KeyValueStoreTest, LeavesTempFilesOfLiveProcessesAndForeignFilesAlone) {
    const fs::path dir = StoreTestDir("temp_files");
    fs::create_directories(dir);
    const pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        ::_exit(0);
    }
    // Reaping the child matters: until then it is a zombie whose process id still exists, and its
    // temp file could pass for a live one's.
    ASSERT_EQ(::waitpid(child, nullptr, 0), child);
    const std::string dead = "saveKey.json.tmp-" + std::to_string(child);
    const std::string live = "saveKey.json.tmp-1";  // init never exits
    const std::string own = "saveKey.json.tmp-" + std::to_string(::getpid());
    for (const auto& name : {dead, live, own, std::string("notes.tmp-x")}) {
        WriteDisk(dir / name, "partial");
    }
    // Opening the store is enough to clear the dead process's file; no save or Flush takes part.
    KeyValueStore store(dir);
    EXPECT_EQ(FileNames(dir), (std::set<std::string>{live, own, "notes.tmp-x"}));
    EXPECT_FALSE(store.HasKey("saveKey"));
}

}  // namespace
}  // namespace host
