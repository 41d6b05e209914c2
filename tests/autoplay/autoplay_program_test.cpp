#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <fstream>
#include <functional>
#include <future>
#include <nlohmann/json.hpp>
#include <random>
#include <sstream>
#include <string>
#include <thread>

#include "support/read_text.h"
#include "support/test_engine.h"

namespace {

#ifdef LAPIDARY_BINARY

// The whole game from a new save takes the bot about 3 760 s of game time with seed 1; the
// bound is the longest the level's pacing allows (docs/level.md, the economy).
constexpr const char* kBound = "5400";

struct GameRun {
    int code = -1;
    nlohmann::json report;
    std::string chart;
    std::string errors;
};

std::string Arguments(const std::filesystem::path& dir) {
    return " --headless --autoplay --check-invariants --seed 1 --seconds " + std::string(kBound) +
           " --data-dir " + (dir / "data").string();
}

// The game as CI runs it, with its report and chart.
GameRun Play(const std::filesystem::path& dir) {
    const std::string command = std::string(LAPIDARY_BINARY) + Arguments(dir) + " --report " +
                                (dir / "report.json").string() + " --timeline " +
                                (dir / "timeline.svg").string() + " >/dev/null 2>" +
                                (dir / "errors.txt").string();
    const int status = std::system(command.c_str());
    GameRun run;
    run.code = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    run.report =
        nlohmann::json::parse(testing_support::ReadText(dir / "report.json"), nullptr, false);
    run.chart = testing_support::ReadText(dir / "timeline.svg");
    run.errors = testing_support::ReadText(dir / "errors.txt");
    return run;
}

void ExpectEverythingOpen(const GameRun& run) {
    ASSERT_EQ(run.code, 0) << run.errors;
    ASSERT_TRUE(run.report.is_object());
    const nlohmann::json& report = run.report;
    EXPECT_EQ(report["tutorial"]["step"], 7);
    EXPECT_TRUE(report["invariants"]["broken"].is_null());
    for (const auto& [name, open] : report["unlocked"].items()) {
        EXPECT_TRUE(open.get<bool>()) << name;
    }
    for (const auto& [post, state] : report["assistants"].items()) {
        EXPECT_TRUE(state["hired"].get<bool>()) << post;
    }
    EXPECT_EQ(report["locations"]["Hall2"]["state"], "open");
    EXPECT_LE(report["gameTime"].get<double>(), std::atof(kBound));
}

// The pacing the level is tuned to, in game time (deterministic, so no timing test): each
// milestone within its target, and no long stretch with nothing to buy.
void ExpectThePacing(const nlohmann::json& economy, double finished) {
    ASSERT_TRUE(economy.is_object());
    const nlohmann::json& purchases = economy["purchases"];
    ASSERT_FALSE(purchases.empty());
    const auto first = [&purchases](const std::function<bool(const nlohmann::json&)>& which) {
        for (const nlohmann::json& purchase : purchases) {
            if (which(purchase)) {
                return purchase["time"].get<double>();
            }
        }
        return 1e9;
    };
    EXPECT_LE(purchases[0]["time"].get<double>(), 30);
    EXPECT_LE(first([](const nlohmann::json& p) { return p["kind"] == "hire"; }), 6 * 60);
    const double hall = first([](const nlohmann::json& p) { return p["what"] == "Hall2"; });
    EXPECT_GE(hall, 20 * 60);
    EXPECT_LE(hall, 25 * 60);
    EXPECT_GE(finished, 60 * 60);
    EXPECT_LE(finished, 90 * 60);
    double lastNew = 0;
    for (const nlohmann::json& purchase : purchases) {
        const double time = purchase["time"].get<double>();
        // Any purchase, an upgrade too, comes at most 150 s after the one before.
        EXPECT_LE(purchase["wait"].get<double>(), 150) << purchase["what"];
        if (purchase["kind"] != "upgrade") {
            EXPECT_LE(time - lastNew, 300) << "nothing new before " << purchase["what"];
            lastNew = time;
        }
    }
    // What customers paid adds up, minute by minute and desk by desk.
    int perMinute = 0;
    for (const nlohmann::json& paid : economy["incomePerMinute"]) {
        perMinute += paid.get<int>();
    }
    int atDesks = 0;
    for (const auto& [desk, paid] : economy["paidAt"].items()) {
        atDesks += paid.get<int>();
    }
    EXPECT_EQ(perMinute, economy["paid"].get<int>());
    EXPECT_EQ(atDesks, economy["paid"].get<int>());
}

// The CI check: the whole game headless from a new data dir, everything open, no law broken,
// within the bound; the same seed draws the same timeline again (both runs side by side).
TEST(AutoplayProgramTest, TheBotOpensEverythingAndTheSameSeedDrawsTheSameTimeline) {
    const auto first = testing_support::FreshDataDir("autoplay-a");
    const auto second = testing_support::FreshDataDir("autoplay-b");
    auto again = std::async(std::launch::async, [&] { return Play(second); });
    const GameRun a = Play(first);
    const GameRun b = again.get();
    ExpectEverythingOpen(a);
    ExpectEverythingOpen(b);
    // The first difference, rather than two whole timelines.
    const nlohmann::json& eventsA = a.report["timeline"]["events"];
    const nlohmann::json& eventsB = b.report["timeline"]["events"];
    for (std::size_t i = 0; i < std::min(eventsA.size(), eventsB.size()); ++i) {
        ASSERT_EQ(eventsA[i], eventsB[i]) << "event " << i;
    }
    EXPECT_EQ(eventsA.size(), eventsB.size());
    EXPECT_TRUE(a.report["timeline"] == b.report["timeline"]) << "the balance samples differ";
    EXPECT_TRUE(a.chart == b.chart) << "the charts differ";
    EXPECT_NE(a.chart.find("<svg"), std::string::npos);
    EXPECT_NE(a.chart.find("Hall2"), std::string::npos);
    EXPECT_NE(a.chart.find("class=\"income\""), std::string::npos);
    ExpectThePacing(a.report["economy"], a.report["gameTime"].get<double>());
}

// A save taken anywhere in the run starts again: the process is killed at a random moment and
// the bot finishes from what the store holds.
TEST(AutoplayProgramTest, ARunKilledAtARandomFrameFinishesFromItsSave) {
    const auto dir = testing_support::FreshDataDir("autoplay-kill");
    std::random_device device;
    const int delayMs = static_cast<int>(std::uniform_int_distribution<int>(50, 20000)(device));
    SCOPED_TRACE("killed after " + std::to_string(delayMs) + " ms");
    const pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        const std::string command =
            "exec " + std::string(LAPIDARY_BINARY) + Arguments(dir) + " >/dev/null 2>&1";
        ::execl("/bin/sh", "sh", "-c", command.c_str(), static_cast<char*>(nullptr));
        ::_exit(127);
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(delayMs));
    ::kill(child, SIGKILL);
    int status = 0;
    ::waitpid(child, &status, 0);
    ExpectEverythingOpen(Play(dir));
}

// The flags' own faults and outcomes: two players on one stick, a missing chart name, an
// unfinished bot run, a chart that cannot be written.
TEST(AutoplayProgramTest, TheFlagsExitCodes) {
    const auto dir = testing_support::FreshDataDir("autoplay-flags");
    const std::string data = " --data-dir " + (dir / "data").string();
    const auto code = [](const std::string& arguments) {
        const std::string command =
            std::string(LAPIDARY_BINARY) + " " + arguments + " >/dev/null 2>&1";
        const int status = std::system(command.c_str());
        return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    };
    EXPECT_EQ(code("--headless --autoplay --script x.json" + data), 2);
    EXPECT_EQ(code("--headless --frames 2 --timeline" + data), 2);
    EXPECT_EQ(
        code("--headless --autoplay --seconds 5 --timeline " + (dir / "t.svg").string() + data), 1);
    EXPECT_NE(testing_support::ReadText(dir / "t.svg").find("tutorial step 1"), std::string::npos);
    EXPECT_EQ(code("--headless --frames 2 --timeline " + (dir / "none" / "t.svg").string() + data),
              1);
}

#endif

}  // namespace
