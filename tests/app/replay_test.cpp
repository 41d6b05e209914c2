// A session played in a window, its input recorded, and played back headless: the save record,
// the analytics and the report come out byte for byte the same, and a record that cannot be
// trusted is refused before anything is written.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include <fstream>

#include "app/support/child_process.h"
#include "support/test_engine.h"

namespace {

#ifdef LAPIDARY_BINARY
using namespace std::chrono_literals;
using testing_support::Game;
using testing_support::ReadText;
using testing_support::RunToEnd;
namespace fs = std::filesystem;

const fs::path kTests = fs::path(LAPIDARY_ASSETS_DIR).parent_path() / "tests";

struct Session {
    const char* name;
    std::vector<std::string> args;
    const char* events;      // pushed into the window's event queue; null for none
    const char* recorded;    // a line of the record begins so: the input went through it
    bool overASave = false;  // the session starts from the first loop's save
};

std::optional<int> RunWindow(const Session& session, const fs::path& dir) {
    std::vector<std::string> args = session.args;
    args.insert(args.end(),
                {"--record", (dir / "session.rec").string(), "--data-dir",
                 (dir / "window").string(), "--report", (dir / "window-report.json").string()});
    auto setup = Game(args);
    setup.environment["SDL_VIDEODRIVER"] = "offscreen";
    if (session.events != nullptr) {
        setup.environment["LAPIDARY_TEST_EVENTS"] =
            (kTests / "app" / "data" / session.events).string();
    }
    setup.output = dir / "window.txt";
    return RunToEnd(setup, 60000ms).code;
}

class ReplayTest : public ::testing::TestWithParam<Session> {};

// Real time steps and real SDL events (keys, a drag on the stick, the settings opened and
// closed with Escape, a resize), a script that clicks buttons on the fixed frame time, and a
// session that goes on from a save, as a player's bug report would.
INSTANTIATE_TEST_SUITE_P(
    Sessions, ReplayTest,
    ::testing::Values(
        Session{"PlatformEvents", {"--frames", "240"}, "replay_events.txt", "r"},
        Session{"ScriptClicks",
                {"--script", (kTests / "world" / "data" / "settings_panel.json").string()},
                nullptr,
                "c Canvas/SettingsScreen/Content/Panel/MusicRow/Music"},
        Session{"OverASave", {"--frames", "240"}, "replay_events.txt", "file saveKey.json ", true}),
    [](const ::testing::TestParamInfo<Session>& info) { return info.param.name; });

TEST_P(ReplayTest, AWindowedSessionReplaysHeadlessToTheSameSaveAnalyticsAndReport) {
    const Session& session = GetParam();
    const fs::path dir = testing_support::FreshDataDir(std::string("replay-") + session.name);
    std::string analyticsBefore;
    if (session.overASave) {
        const auto firstLoop =
            RunToEnd(Game({"--headless", "--script", testing_support::FirstLoopScript().string(),
                           "--data-dir", (dir / "window").string()}),
                     60000ms);
        ASSERT_EQ(firstLoop.code, 0) << firstLoop.output;
        analyticsBefore = ReadText(dir / "window" / "analytics.jsonl");
    }
    const std::optional<int> windowed = RunWindow(session, dir);
    ASSERT_TRUE(windowed) << ReadText(dir / "window.txt");
    ASSERT_EQ(*windowed, 0) << ReadText(dir / "window.txt");
    const std::string record = ReadText(dir / "session.rec");
    EXPECT_NE(("\n" + record).find(std::string("\n") + session.recorded), std::string::npos)
        << record.substr(0, 2000);

    const auto replayed = RunToEnd(
        Game({"--replay", (dir / "session.rec").string(), "--data-dir", (dir / "replay").string(),
              "--report", (dir / "replay-report.json").string()}),
        60000ms);
    ASSERT_EQ(replayed.code, windowed) << replayed.output;
    EXPECT_EQ(ReadText(dir / "replay" / "saveKey.json"), ReadText(dir / "window" / "saveKey.json"));
    // The events the session added; those before it are not the record's.
    EXPECT_EQ(analyticsBefore + ReadText(dir / "replay" / "analytics.jsonl"),
              ReadText(dir / "window" / "analytics.jsonl"));
    EXPECT_EQ(ReadText(dir / "replay-report.json"), ReadText(dir / "window-report.json"));
    if (session.events == nullptr || session.overASave) {
        return;
    }
    // The keys and the drag moved the player: without them it stands where it starts.
    const auto still =
        RunToEnd(Game({"--headless", "--frames", "240", "--data-dir", (dir / "still").string(),
                       "--report", (dir / "still.json").string()}),
                 60000ms);
    ASSERT_EQ(still.code, 0) << still.output;
    EXPECT_NE(nlohmann::json::parse(ReadText(dir / "window-report.json"))["player"],
              nlohmann::json::parse(ReadText(dir / "still.json"))["player"]);
}

void Write(const fs::path& file, const std::string& text) {
    std::ofstream(file, std::ios::binary) << text;
}

// Refused with exit code 2 and a line naming the file (or the clash), before the data folder
// is made or touched.
TEST(ReplayRefusalTest, ABadRecordOrClashingFlagsStopBeforeTheSaveIsTouched) {
    const fs::path dir = testing_support::FreshDataDir("replay-refused");
    const fs::path good = dir / "good.rec";
    Write(good, "lapidary input record 1\narg --seed\narg 3\nframes\nf 0\nend 1 0\n");
    const fs::path cut = dir / "cut.rec";
    Write(cut, "lapidary input record 1\nframes\nf 0\nf 0.016 k 1\n");
    const fs::path alien = dir / "alien.rec";
    Write(alien, "lapidary input record 1\narg --data-dir\narg /tmp\nframes\nend 0 0\n");
    fs::create_directories(dir / "used");
    Write(dir / "used" / "saveKey.json", "{}");
    struct Case {
        const char* name;
        std::vector<std::string> args;
        fs::path data;
        std::string said;
    };
    const std::vector<Case> cases = {
        {"cut short", {"--replay", cut.string()}, dir / "a", cut.string() + ": line 5: cut short"},
        {"missing",
         {"--replay", (dir / "none.rec").string()},
         dir / "b",
         (dir / "none.rec").string() + ": cannot be read"},
        {"a folder", {"--replay", dir.string()}, dir / "c", dir.string() + ": is a folder"},
        {"settings no record keeps",
         {"--replay", alien.string()},
         dir / "d",
         alien.string() + ": its settings: '--data-dir' is no setting a record keeps"},
        {"a data folder in use",
         {"--replay", good.string()},
         dir / "used",
         "a replay makes its data folder as the record found it, and " + (dir / "used").string() +
             " already holds files"},
        {"a seed of its own",
         {"--replay", good.string(), "--seed", "4"},
         dir / "e",
         "--replay takes --seed from the record"},
        {"a script as well",
         {"--replay", good.string(), "--script", good.string()},
         dir / "f",
         "--replay plays the record's input: leave out --script"},
    };
    for (const Case& test : cases) {
        SCOPED_TRACE(test.name);
        std::vector<std::string> args = test.args;
        args.insert(args.end(), {"--data-dir", test.data.string()});
        const auto run = RunToEnd(Game(args), 10000ms);
        EXPECT_EQ(run.code, 2) << run.output;
        EXPECT_NE(run.output.find("lapidary: " + test.said), std::string::npos) << run.output;
        if (test.data != dir / "used") {
            EXPECT_FALSE(fs::exists(test.data));
        }
    }
    EXPECT_EQ(ReadText(dir / "used" / "saveKey.json"), "{}");
}
#endif

}  // namespace
