// What a newcomer meets when starting the game: no display, a second copy on the same data
// folder, a data folder that cannot be written, a copy that was killed.
#include <gtest/gtest.h>
#include <signal.h>

#include <stb/stb_image.h>

#include <cstdio>
#include <fstream>
#include <thread>

#include "app/support/child_process.h"
#include "support/test_engine.h"

namespace {

#ifdef LAPIDARY_BINARY
using namespace std::chrono_literals;
using testing_support::ChildProcess;
using testing_support::Game;
using testing_support::ReadText;
using testing_support::WaitForFile;
namespace fs = std::filesystem;

// What a machine with no display looks like: nothing to connect to, and no driver asked for.
ChildProcess::Setup WithoutDisplay(ChildProcess::Setup setup) {
    for (const char* name : {"DISPLAY", "WAYLAND_DISPLAY", "SDL_VIDEODRIVER"}) {
        setup.environment[name] = std::nullopt;
    }
    return setup;
}

// Today's behaviour was to draw nowhere and run for good; any bound catches that, and this one
// leaves room for a loaded test machine.
TEST(ProgramStartTest, WithNoDisplayItSaysSoOnceAndStopsWritingNothing) {
    const fs::path data = testing_support::FreshDataDir("no-display") / "data";
    const auto run = testing_support::RunToEnd(
        WithoutDisplay(Game({"--frames", "600", "--data-dir", data.string()})), 3000ms);
    ASSERT_TRUE(run.code) << "still running with no display";
    EXPECT_NE(*run.code, 0);
    const auto lines = testing_support::Lines(run.output);
    ASSERT_EQ(lines.size(), 1u) << run.output;
    EXPECT_EQ(lines[0].rfind("lapidary: no display", 0), 0u) << lines[0];
    EXPECT_NE(lines[0].find("--headless"), std::string::npos) << lines[0];
    EXPECT_NE(lines[0].find("SDL_VIDEODRIVER=offscreen"), std::string::npos) << lines[0];
    EXPECT_FALSE(fs::exists(data / "saveKey.json"));
    EXPECT_FALSE(fs::exists(data / "analytics.jsonl"));
}

// A copy plays on the folder; a second one, which would buy and save the whole first loop, is
// turned away without touching a file; once the first is killed the folder is free again.
TEST(ProgramStartTest, ASecondCopyIsTurnedAwayAndAKilledCopyLeavesNoLock) {
    const fs::path dir = testing_support::FreshDataDir("two-copies");
    const fs::path data = dir / "data";
    ChildProcess::Setup firstSetup =
        Game({"--headless", "--frames", "1000000000", "--data-dir", data.string()});
    firstSetup.output = dir / "first.txt";
    ChildProcess first(firstSetup);
    ASSERT_TRUE(first.Started());
    ASSERT_TRUE(WaitForFile(data / "saveKey.json", 10000ms)) << ReadText(dir / "first.txt");
    std::this_thread::sleep_for(100ms);  // past the start's own saves
    const std::string record = ReadText(data / "saveKey.json");
    const std::string events = ReadText(data / "analytics.jsonl");

    const auto second = testing_support::RunToEnd(
        Game({"--headless", "--script", testing_support::FirstLoopScript().string(), "--data-dir",
              data.string()}),
        10000ms);
    ASSERT_TRUE(second.code);
    EXPECT_NE(*second.code, 0);
    EXPECT_NE(second.output.find("lapidary: the data folder " + data.string() + " is in use"),
              std::string::npos)
        << second.output;
    EXPECT_EQ(ReadText(data / "saveKey.json"), record);
    EXPECT_EQ(ReadText(data / "analytics.jsonl"), events);

    first.Signal(SIGKILL);
    ASSERT_TRUE(first.Wait(5000ms));
    const auto third = testing_support::RunToEnd(
        Game({"--headless", "--frames", "10", "--data-dir", data.string()}), 10000ms);
    EXPECT_EQ(third.code, 0) << third.output;
}

TEST(ProgramStartTest, AFolderThatCannotBeCreatedIsOneWarningAndTheGamePlaysOn) {
    const fs::path dir = testing_support::FreshDataDir("unwritable");
    std::ofstream(dir / "a-file") << "in the way";
    const fs::path data = dir / "a-file" / "data";  // cannot be made, whoever runs the test
    const auto run = testing_support::RunToEnd(
        Game({"--headless", "--frames", "60", "--data-dir", data.string()}), 10000ms);
    EXPECT_EQ(run.code, 0);
    const auto lines = testing_support::Lines(run.output);
    ASSERT_EQ(lines.size(), 1u) << run.output;
    EXPECT_EQ(lines[0].rfind("lapidary: warning: ", 0), 0u) << lines[0];
    EXPECT_NE(lines[0].find(data.string()), std::string::npos) << lines[0];
    EXPECT_NE(lines[0].find("progress is not being saved"), std::string::npos) << lines[0];
}

// A windowed script run ends after its last step, as a headless one does; a window closed by
// the system (SIGTERM arrives as the close button's quit) ends the game cleanly with its save.
TEST(ProgramStartTest, AWindowedScriptEndsAndClosingTheWindowQuitsCleanly) {
    const fs::path dir = testing_support::FreshDataDir("window-ends");
    std::ofstream(dir / "walk.json") << R"([{"stick": [1, 0], "seconds": 0.2}, {"wait": 0.1}])";
    ChildProcess::Setup scripted = Game({"--script", (dir / "walk.json").string(), "--size",
                                         "135x240", "--data-dir", (dir / "scripted").string()});
    scripted.environment["SDL_VIDEODRIVER"] = "offscreen";
    const auto run = testing_support::RunToEnd(scripted, 30000ms);
    ASSERT_TRUE(run.code) << "the windowed script run did not end";
    EXPECT_EQ(*run.code, 0) << run.output;

    const fs::path data = dir / "played";
    ChildProcess::Setup playing = Game({"--size", "135x240", "--data-dir", data.string()});
    playing.environment["SDL_VIDEODRIVER"] = "offscreen";
    playing.output = dir / "played.txt";
    ChildProcess game(playing);
    ASSERT_TRUE(WaitForFile(data / "saveKey.json", 20000ms)) << ReadText(dir / "played.txt");
    game.Signal(SIGTERM);
    EXPECT_EQ(game.Wait(20000ms), 0) << ReadText(dir / "played.txt");
    EXPECT_NE(ReadText(data / "saveKey.json").find("\"gameLaunch\":true"), std::string::npos);
}

// --profile reads out what the last frame cost the driver, from the renderer's own counts and
// the driver's sample counter; a fresh workshop stays within a phone's budget of calls.
TEST(ProgramStartTest, AProfiledRunPrintsTheFramesGlCallsAndFragments) {
    const fs::path dir = testing_support::FreshDataDir("profile-counts");
    // A phone's screen: the UI keeps its size in pixels, so a tiny window is mostly UI.
    ChildProcess::Setup setup = Game({"--frames", "30", "--profile", "--size", "540x960",
                                      "--data-dir", (dir / "data").string()});
    setup.environment["SDL_VIDEODRIVER"] = "offscreen";
    const auto run = testing_support::RunToEnd(setup, 30000ms);
    ASSERT_TRUE(run.code) << "the profiled run did not end";
    ASSERT_EQ(*run.code, 0) << run.output;
    const std::size_t at = run.output.find("per frame: GL calls ");
    ASSERT_NE(at, std::string::npos) << run.output;
    int calls = 0, state = 0, saved = 0, draws = 0;
    long long triangles = 0;
    double fragments = 0;
    ASSERT_EQ(std::sscanf(run.output.c_str() + at,
                          "per frame: GL calls %d (state %d, %d more not made as already set), "
                          "draws %d, triangles %lld, fragments per pixel %lf",
                          &calls, &state, &saved, &draws, &triangles, &fragments),
              6)
        << run.output.substr(at);
    EXPECT_GT(draws, 5);
    EXPECT_LE(calls, 200);
    EXPECT_LT(state, calls);
    EXPECT_GT(saved, 0);
    EXPECT_GT(triangles, 0);
    // The floor alone covers most of the view; nothing draws the whole screen twice over.
    EXPECT_GT(fragments, 0.5);
    EXPECT_LE(fragments, 2.0);
}

// The player sees it too: a strip along the bottom of the window that a saving run lacks.
TEST(ProgramStartTest, TheWindowShowsABannerWhileProgressIsNotSaved) {
    const fs::path dir = testing_support::FreshDataDir("banner");
    std::ofstream(dir / "a-file") << "in the way";
    const auto bottomCentre = [&](const fs::path& data, const std::string& name) {
        const fs::path shot = dir / (name + ".png");
        ChildProcess::Setup setup = Game({"--frames", "3", "--size", "270x480", "--screenshot",
                                          shot.string(), "--data-dir", data.string()});
        setup.environment["SDL_VIDEODRIVER"] = "offscreen";
        const auto run = testing_support::RunToEnd(setup, 30000ms);
        EXPECT_EQ(run.code, 0) << run.output;
        int w = 0;
        int h = 0;
        int channels = 0;
        stbi_uc* pixels = stbi_load(shot.c_str(), &w, &h, &channels, 4);
        if (pixels == nullptr) {
            ADD_FAILURE() << "no screenshot " << shot;
            return std::array<int, 3>{};
        }
        // Left of centre, where the text does not reach.
        const stbi_uc* texel = pixels + ((h - 4) * w + w / 12) * 4;
        const std::array<int, 3> colour = {texel[0], texel[1], texel[2]};
        stbi_image_free(pixels);
        return colour;
    };
    const auto saving = bottomCentre(dir / "data", "saving");
    const auto notSaving = bottomCentre(dir / "a-file" / "data", "not-saving");
    EXPECT_GT(notSaving[0], notSaving[1] + 60) << "the banner is red";
    EXPECT_NE(saving, notSaving);
}
#endif

}  // namespace
