// The game started on data folders and outputs that fight back, and ended every way it can be:
// it never hangs, never plays unlocked or dies silently, and says what went wrong with the exit
// code a script can act on.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

#include <fstream>
#include <functional>
#include <thread>

#include "app/support/child_process.h"
#include "support/test_engine.h"

namespace hostile_start_test {
namespace {

#ifdef LAPIDARY_BINARY
using namespace std::chrono_literals;
using testing_support::ChildProcess;
using testing_support::Game;
using testing_support::ReadText;
using testing_support::WaitForFile;
namespace fs = std::filesystem;

struct Case {
    const char* name;
    // Plants what the case is about in `dir` and returns the game's command line.
    std::function<ChildProcess::Setup(const fs::path& dir)> setup;
    int code;
    const char* says;  // a part of what it prints; empty for nothing in particular
};

void RunCases(const std::vector<Case>& cases) {
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const fs::path dir = testing_support::FreshDataDir("hostile");
        const auto run = testing_support::RunToEnd(c.setup(dir), 20000ms);
        ASSERT_TRUE(run.code) << "still running: " << run.output;
        EXPECT_EQ(*run.code, c.code) << run.output;
        EXPECT_NE(run.output.find(c.says), std::string::npos) << run.output;
        std::error_code ignored;
        fs::permissions(dir / "data", fs::perms::owner_all, ignored);
    }
}

ChildProcess::Setup Headless(const fs::path& data, std::vector<std::string> more = {}) {
    std::vector<std::string> args = {"--headless", "--frames", "5", "--data-dir", data.string()};
    args.insert(args.end(), more.begin(), more.end());
    return Game(args);
}

// 1. A record that exists but cannot be opened: the start used to loop for ever counting the
// error as "a name taken" while looking for a name to set it aside under.
TEST(HostileStartTest, ARecordThatCannotBeOpenedNeverHangsTheStart) {
    std::vector<Case> cases = {
        {"a record that is a link to itself",
         [](const fs::path& dir) {
             fs::create_directories(dir / "data");
             fs::create_symlink("saveKey.json", dir / "data" / "saveKey.json");
             return Headless(dir / "data");
         },
         0, "it is a symbolic link"},
        {"a data folder path too long to open",
         [](const fs::path& dir) { return Headless(dir / std::string(4000, 'x') / "data"); }, 0,
         "File name too long"},
    };
    // The folder of mode 000 needs another user: root reads through any mode.
    if (::geteuid() == 0 && fs::exists("/usr/bin/setpriv") &&
        ::access(LAPIDARY_BINARY, X_OK) == 0) {
        cases.push_back({"a folder of mode 000 owned by the player",
                         [](const fs::path& dir) {
                             fs::create_directories(dir / "data");
                             std::ofstream(dir / "data" / "saveKey.json") << "{}";
                             fs::permissions(dir, fs::perms::all);
                             ::chown((dir / "data").c_str(), 65534, 65534);
                             ::chmod((dir / "data").c_str(), 0);
                             ChildProcess::Setup setup = Headless(dir / "data");
                             setup.args.insert(setup.args.begin(),
                                               {"/usr/bin/setpriv", "--reuid=65534",
                                                "--regid=65534", "--clear-groups"});
                             return setup;
                         },
                         0, "Permission denied"});
    }
    RunCases(cases);
}

// 2. What is planted under the lock's name is refused with its name: playing unlocked let two
// copies overwrite each other's progress.
TEST(HostileStartTest, ALockThatIsNotALockFileIsRefusedByName) {
    const auto planted = [](std::function<void(const fs::path&)> plant) {
        return [plant](const fs::path& dir) {
            fs::create_directories(dir / "data");
            plant(dir / "data" / "lapidary.lock");
            return Headless(dir / "data");
        };
    };
    std::vector<Case> cases = {
        {"a folder", planted([](const fs::path& lock) { fs::create_directories(lock); }), 1,
         "lapidary.lock is not a lock file"},
        {"a link to a file", planted([](const fs::path& lock) {
             std::ofstream(lock.parent_path().parent_path() / "elsewhere") << "";
             fs::create_symlink(lock.parent_path().parent_path() / "elsewhere", lock);
         }),
         1, "lapidary.lock is not a lock file"},
        {"a dangling link",
         planted([](const fs::path& lock) { fs::create_symlink("/nonexistent/lock", lock); }), 1,
         "lapidary.lock is not a lock file"},
    };
    // A lock file the player may not open, in a folder the player may write: played unlocked,
    // it would let two copies save over each other, so it plays without saving.
    if (::geteuid() == 0 && fs::exists("/usr/bin/setpriv")) {
        cases.push_back(
            {"a lock file the player may not open",
             [](const fs::path& dir) {
                 fs::create_directories(dir / "data");
                 std::ofstream(dir / "data" / "lapidary.lock") << "";
                 ::chmod((dir / "data" / "lapidary.lock").c_str(), 0);
                 ::chmod(dir.c_str(), 0777);
                 ::chmod((dir / "data").c_str(), 0777);
                 ChildProcess::Setup setup = Headless(dir / "data");
                 setup.args.insert(setup.args.begin(), {"/usr/bin/setpriv", "--reuid=65534",
                                                        "--regid=65534", "--clear-groups"});
                 return setup;
             },
             0, "could not be locked (Permission denied); progress is not being saved"});
    }
    RunCases(cases);
}

// 5. Money at the int limit: the balance pins there and the money law follows it.
TEST(HostileStartTest, MoneyAtTheIntLimitKeepsTheMoneyLaw) {
    RunCases({{"2,147,483,547 in the record",
               [](const fs::path& dir) {
                   fs::create_directories(dir / "data");
                   std::ofstream(dir / "data" / "saveKey.json")
                       << R"({"gameLaunch":true,"tutorial":7,"resources":[{"Type":0,)"
                          R"("Amount":2147483547}],"playerUpgrades":[0,0,0]})";
                   return Game({"--headless", "--autoplay", "--check-invariants", "--frames", "900",
                                "--data-dir", (dir / "data").string()});
               },
               1, "autoplay: not everything is open"}});
}

// 6. A file size limit: a write over it is a failed write, not the death of the game (which
// took it at every start). The limit holds for what the game prints as well, so only the files
// tell: the record, larger than the limit, is not there in part.
TEST(HostileStartTest, AFileSizeLimitFailsWritesInsteadOfKillingTheGame) {
    const fs::path dir = testing_support::FreshDataDir("size-limit");
    ChildProcess::Setup setup = Headless(dir / "data");
    setup.args.insert(setup.args.begin(), {"/usr/bin/prlimit", "--fsize=100"});
    const auto run = testing_support::RunToEnd(setup, 20000ms);
    ASSERT_TRUE(run.code);
    EXPECT_EQ(*run.code, 0) << run.output;
    EXPECT_FALSE(fs::exists(dir / "data" / "saveKey.json"));
    EXPECT_TRUE(fs::exists(dir / "data" / "saveKey.sum"));
}

// 6. Every signal that asks the game to end lets it write its last save and the report.
TEST(HostileStartTest, EndingSignalsWriteTheSaveAndTheReport) {
    for (const int signal : {SIGTERM, SIGINT, SIGHUP}) {
        SCOPED_TRACE(signal);
        const fs::path dir = testing_support::FreshDataDir("signalled");
        ChildProcess::Setup setup =
            Game({"--headless", "--autoplay", "--seconds", "100000", "--report",
                  (dir / "report.json").string(), "--data-dir", (dir / "data").string()});
        setup.output = dir / "output.txt";
        ChildProcess game(setup);
        ASSERT_TRUE(WaitForFile(dir / "data" / "saveKey.json", 20000ms));
        game.Signal(signal);
        EXPECT_EQ(game.Wait(20000ms), 0) << ReadText(dir / "output.txt");
        EXPECT_NE(ReadText(dir / "report.json").find("\"frames\""), std::string::npos);
        EXPECT_NE(ReadText(dir / "data" / "saveKey.json").find("\"gameLaunch\":true"),
                  std::string::npos);
    }
}

// 7. The smaller ones, each with its message and exit code.
TEST(HostileStartTest, OutputsAndFoldersThatCannotBeUsedSaySo) {
    RunCases({
        {"a screenshot to a full device",
         [](const fs::path& dir) {
             ChildProcess::Setup setup = Game({"--frames", "2", "--size", "135x240", "--screenshot",
                                               "/dev/full", "--data-dir", (dir / "data").string()});
             setup.environment["SDL_VIDEODRIVER"] = "offscreen";
             return setup;
         },
         1, "/dev/full: it is not a regular file"},
        {"a timeline into a folder",
         [](const fs::path& dir) {
             fs::create_directories(dir / "chart");
             return Headless(dir / "data", {"--timeline", (dir / "chart").string()});
         },
         1, "cannot write the timeline"},
        {"a report into a folder",
         [](const fs::path& dir) {
             fs::create_directories(dir / "report");
             return Headless(dir / "data", {"--report", (dir / "report").string()});
         },
         1, "it is a folder"},
        {"no HOME and no XDG_DATA_HOME",
         [](const fs::path& dir) {
             ChildProcess::Setup setup = Game({"--headless", "--frames", "5"});
             setup.environment["HOME"] = std::nullopt;
             setup.environment["XDG_DATA_HOME"] = std::nullopt;
             setup.workingDir = dir;
             return setup;
         },
         0, "progress is saved in"},
        {"a relative HOME",
         [](const fs::path& dir) {
             ChildProcess::Setup setup = Game({"--headless", "--frames", "5"});
             setup.environment["HOME"] = "relative";
             setup.environment["XDG_DATA_HOME"] = std::nullopt;
             setup.workingDir = dir;
             return setup;
         },
         0, "neither XDG_DATA_HOME nor HOME names an absolute folder"},
    });
}
#endif

}  // namespace
}  // namespace hostile_start_test
