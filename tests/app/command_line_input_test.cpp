/*
 * Runs the real program through the shell with bad arguments and checks its exit code and what it
 * writes to stderr, which each command redirects to a file that is read back afterwards.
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
        // The file stands beside the folder, not in it, because the folder itself is the argument
        // under test. The flag in its name keeps the two runs apart.
        const auto errors = dir.parent_path() / (dir.filename().string() + flag + ".txt");
        const std::string command =
            std::string("'") + LAPIDARY_BINARY + "' --headless --frames 2 " + flag + " '" +
            dir.string() + "' --data-dir '" + dir.string() + "' 2>'" + errors.string() + "'";
        const int status = std::system(command.c_str());
        // A crash shows either here or, when the shell reports it, as an exit code above 128, so
        // it cannot pass for 2.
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
    // The shell's printf turns \n and \033 into a real newline and escape byte. "--bad" is its %s
    // argument, so printf does not read it as an option.
    const std::string command = std::string("'") + LAPIDARY_BINARY +
                                "' \"$(printf '%s\\nflag\\033[2J' --bad)\" 2>'" + errors.string() +
                                "'";
    const int status = std::system(command.c_str());
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 2);
    const std::string error = testing_support::ReadText(errors);
    EXPECT_EQ(std::count(error.begin(), error.end(), '\n'), 1) << error;
    EXPECT_EQ(error.find('\x1b'), std::string::npos) << error;
    // The doubled backslashes look for the escapes as visible text: a backslash and n, then a
    // backslash and x1b.
    EXPECT_NE(error.find("--bad\\nflag\\x1b[2J"), std::string::npos) << error;
}
#endif

}  // namespace
