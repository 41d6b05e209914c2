/*
 * Checks the script player at two levels. In process, scripts are parsed from JSON text and then
 * driven by calling Tick and Frame in turn on a test engine; as a whole program, the game is run
 * on bad files and its exit code compared.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <string>

#include "host/app/script_player.h"
#include "host/input/input_module.h"
#include "host/scene/load_error.h"
#include "support/case_name.h"
#include "support/test_engine.h"

namespace {

// A faulty script and a piece of the message it must cause.
struct BadScript {
    const char* text;
    const char* expected;
};
// GoogleTest finds this by argument lookup and prints the script's text instead of the struct's
// raw bytes.
void PrintTo(const BadScript& c, std::ostream* os) {
    *os << c.text;
}

class BadScriptTest : public ::testing::TestWithParam<BadScript> {};

TEST_P(BadScriptTest, NamesTheScriptAndTheStep) {
    try {
        host::ScriptPlayer::FromJson(GetParam().text, "walk.json");
        // Reached only when nothing was thrown. An exception of another type passes the catch
        // below and fails the test as well.
        FAIL() << "accepted " << GetParam().text;
    } catch (const host::LoadError& error) {
        const std::string message = error.what();
        EXPECT_NE(message.find("walk.json"), std::string::npos) << message;
        EXPECT_NE(message.find(GetParam().expected), std::string::npos) << message;
    }
}

// Steps are counted from 1 in messages: in the list of a wait and a jump, the unknown jump is step
// 2.
INSTANTIATE_TEST_SUITE_P(
    Faults, BadScriptTest,
    ::testing::Values(BadScript{"[{\"walkTo\": ", "not valid JSON"},
                      BadScript{"{\"walkTo\": \"A\"}", "a JSON list of steps"},
                      BadScript{"[{\"wait\": 1}, {\"jump\": 2}]", "step 2: unknown step 'jump'"},
                      BadScript{"[{\"stick\": [1], \"seconds\": 1}]", "step 1: stick takes"},
                      BadScript{"[{\"stick\": [1, 0]}]", "step 1: stick takes"},
                      BadScript{"[{\"wait\": -1}]", "seconds must be a number"},
                      BadScript{"[{\"walkTo\": 3}]", "walkTo takes one node path"},
                      BadScript{"[3]", "a step is an object"}),
    testing_support::PrintedName());

TEST(ScriptPlayerTest, StepsHoldTheStickForTheirTimeThenRelease) {
    auto engine = testing_support::MakeEngine("script");
    auto script = host::ScriptPlayer::FromJson(
        R"([{"stick": [1, 0], "seconds": 0.5}, {"wait": 0.25}, {"stick": [0, -1], "seconds": 0.1}])",
        "inline");
    int held = 0;
    // The frame limit ends the loop even if the script never finishes; 600 frames are ten seconds.
    while (!script.Finished() && engine->FrameCount() < 600) {
        // Tick comes before Frame, so the reading taken between them is the one set for the frame
        // about to run.
        script.Tick(*engine);
        const auto reading = engine->Input().Override();
        // The reading is empty when no step holds the stick, and the last step has x 0, so only
        // frames of the first step count.
        held += reading && reading->x == 1.0f;
        engine->Frame();
    }
    EXPECT_TRUE(script.Finished());
    EXPECT_FALSE(script.Failed());
    EXPECT_EQ(held, 30);  // half a second of 1/60 s frames
    // The steps add up to 0.5 + 0.25 + 0.1 = 0.85 s; the tolerance is three frames.
    EXPECT_NEAR(engine->Time().frameTime, 0.85, 0.05);
}

TEST(ScriptPlayerTest, AMissingNodeFailsTheScriptWithItsName) {
    auto engine = testing_support::MakeEngine("script-missing");
    auto script = host::ScriptPlayer::FromJson(R"([{"walkTo": "Nowhere/point"}])", "inline");
    // One Tick is enough, with no frame run: the node is looked up as soon as its step starts.
    script.Tick(*engine);
    ASSERT_TRUE(script.Failed());
    EXPECT_NE(script.Errors().front().find("no node 'Nowhere/point'"), std::string::npos);
}

TEST(ScriptPlayerTest, AClickFindsItsButtonWhenItsStepComes) {
    auto engine = testing_support::MakeEngine("script-late-click");
    auto script =
        host::ScriptPlayer::FromJson(R"([{"wait": 0.1}, {"click": "Later/Button"}])", "inline");
    // Validation raises no objection to the absent button; the fault comes only when the click's
    // turn does, after the wait of about six frames.
    EXPECT_FALSE(script.Validate(*engine)) << "a panel may exist only once opened";
    while (!script.Finished() && engine->FrameCount() < 60) {
        script.Tick(*engine);
        engine->Frame();
    }
    ASSERT_TRUE(script.FailedOnBadInput());
    EXPECT_NE(script.Errors().front().find("step 2: no node 'Later/Button'"), std::string::npos);
}

#ifdef LAPIDARY_BINARY
// Returns the program's exit code, or -1 when the shell did not exit normally. The arguments reach
// the shell unquoted, so paths in them must not contain spaces.
int RunGame(const std::string& arguments) {
    const std::string command = std::string(LAPIDARY_BINARY) + " " + arguments + " >/dev/null 2>&1";
    const int status = std::system(command.c_str());
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

TEST(ProgramTest, BadInputFilesExitWithCodeTwo) {
    const auto dir = testing_support::FreshDataDir("program");
    // The temporary stream closes at the end of its statement, so the file is complete before its
    // path is used.
    const auto write = [&](const char* name, const char* text) {
        std::ofstream(dir / name) << text;
        return (dir / name).string();
    };
    const std::string data = " --data-dir " + (dir / "data").string();
    EXPECT_EQ(RunGame("--headless --script " + write("bad.json", "[{\"walkTo\": ") + data), 2);
    EXPECT_EQ(RunGame("--headless --script " +
                      write("missing.json", "[{\"walkTo\": \"NoSuchNode\"}]") + data),
              2);
    EXPECT_EQ(
        RunGame("--headless --frames 2 --scene " +
                write("scene.json", "{\"nodes\": [{\"components\": [{\"class\": \"Nope\"}]}]}") +
                data),
        2);
    EXPECT_EQ(RunGame("--headless --script " +
                      write("click.json", "[{\"click\": \"NoSuchPanel/Button\"}]") + data),
              2);
    // A flag value that is not a number shares code 2 with the bad files.
    EXPECT_EQ(RunGame("--headless --frames nine" + data), 2);
    EXPECT_EQ(RunGame("--help"), 0);
}
#endif

}  // namespace
