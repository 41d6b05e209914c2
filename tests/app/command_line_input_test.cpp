/*
 * Runs the built program through the shell with good and bad arguments, sends its stderr to a
 * file, and checks the exit status and the text written. The tests exist only in builds that
 * define LAPIDARY_BINARY, the path of the program to run. Refused input is expected to give status
 * 2 and exactly one line of message.
 */
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <algorithm>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>

#include "support/read_text.h"
#include "support/test_engine.h"

namespace {

#ifdef LAPIDARY_BINARY
// A folder given where a file belongs used to abort on an uncaught exception (exit 134).
TEST(CommandLineInputTest, AFolderAsSceneOrScriptExitsTwoWithOneLine) {
    const auto dir = testing_support::FreshDataDir("directory-argument");
    for (const std::string flag : {"--scene", "--script"}) {
        SCOPED_TRACE(flag);
        // Lies beside the folder, not in it, and carries the flag in its name, so the two rounds
        // write separate files.
        const auto errors = dir.parent_path() / (dir.filename().string() + flag + ".txt");
        const std::string command =
            std::string("'") + LAPIDARY_BINARY + "' --headless --frames 2 " + flag + " '" +
            dir.string() + "' --data-dir '" + dir.string() + "' 2>'" + errors.string() + "'";
        const int status = std::system(command.c_str());
        // std::system returns a wait status, not an exit code; WEXITSTATUS has a meaning only once
        // WIFEXITED holds, hence an ASSERT that ends the test.
        ASSERT_TRUE(WIFEXITED(status));
        EXPECT_EQ(WEXITSTATUS(status), 2);
        const std::string error = testing_support::ReadText(errors);
        EXPECT_EQ(std::count(error.begin(), error.end(), '\n'), 1) << error;
        EXPECT_NE(error.find("lapidary: " + dir.string() + ": the "), std::string::npos) << error;
        EXPECT_NE(error.find("is not a regular file"), std::string::npos) << error;
    }
}

// Input quoted back in a message keeps the message on one line and off the terminal's controls.
TEST(CommandLineInputTest, AFlagWithControlCharactersIsQuotedEscaped) {
    const auto dir = testing_support::FreshDataDir("control-flag");
    const auto errors = dir / "stderr.txt";
    // The shell's printf turns the escapes into a real newline and a real escape byte, and the
    // double quotes around it keep the result one argument. `--bad` goes in through %s so that
    // printf does not take it for an option of its own.
    const std::string command = std::string("'") + LAPIDARY_BINARY +
                                "' \"$(printf '%s\\nflag\\033[2J' --bad)\" 2>'" + errors.string() +
                                "'";
    const int status = std::system(command.c_str());
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 2);
    const std::string error = testing_support::ReadText(errors);
    EXPECT_EQ(std::count(error.begin(), error.end(), '\n'), 1) << error;
    EXPECT_EQ(error.find('\x1b'), std::string::npos) << error;
    // The doubled backslashes look for the escapes spelled out as visible characters, a backslash
    // and an n for the newline.
    EXPECT_NE(error.find("--bad\\nflag\\x1b[2J"), std::string::npos) << error;
}

// Safe-area insets, from the flag or the environment: a malformed value is one line and exit 2,
// a good one lets a headless run start.
TEST(CommandLineInputTest, SafeAreaInsetsAreCheckedFromTheFlagAndTheEnvironment) {
    const auto dir = testing_support::FreshDataDir("safe-area");
    struct Case {
        const char* environment;
        // Null leaves --safe-area off the command line, so that the environment alone decides.
        const char* flag;
        int status;
        // A piece of the expected message, looked for only when the status is not 0.
        const char* says;
    };
    // One number is accepted as well as four, while three or five are refused, and so are negative
    // numbers and letters.
    const Case cases[] = {
        {"", "59,0,34,0", 0, ""},
        {"", "12", 0, ""},
        {"", "1,2,3", 2, "--safe-area needs TOP,RIGHT,BOTTOM,LEFT"},
        {"", "1,2,3,4,5", 2, "--safe-area needs"},
        {"", "-1,0,0,0", 2, "--safe-area needs"},
        {"", "a,b,c,d", 2, "--safe-area needs"},
        {"59,x,34,0", nullptr, 2, "LAPIDARY_SAFE_AREA needs"},
        {"59,0,34,0", nullptr, 0, ""},
        {"bad", "59,0,34,0", 0, ""},  // the flag wins over the environment
    };
    int index = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.environment) + " / " + (c.flag ? c.flag : "no flag"));
        // Numbered by row, stderr0.txt to stderr8.txt, so each row's output is still there after a
        // failure.
        const auto errors = dir / ("stderr" + std::to_string(index++) + ".txt");
        // The variable is set for every row, so a value from the tester's own environment cannot
        // reach the program.
        std::string command = std::string("LAPIDARY_SAFE_AREA='") + c.environment + "' '" +
                              LAPIDARY_BINARY + "' --headless --frames 2 --data-dir '" +
                              dir.string() + "'";
        if (c.flag != nullptr) {
            command += std::string(" --safe-area '") + c.flag + "'";
        }
        command += " 2>'" + errors.string() + "'";
        const int status = std::system(command.c_str());
        ASSERT_TRUE(WIFEXITED(status));
        EXPECT_EQ(WEXITSTATUS(status), c.status);
        const std::string error = testing_support::ReadText(errors);
        // A run that starts well may still write to stderr; only refusals are held to one line.
        if (c.status != 0) {
            EXPECT_EQ(std::count(error.begin(), error.end(), '\n'), 1) << error;
            EXPECT_NE(error.find(c.says), std::string::npos) << error;
        }
    }
}
#endif

}  // namespace
