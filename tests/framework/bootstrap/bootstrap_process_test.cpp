/*
 * Runs the built game as a separate process, because the behaviour under test is the exit status
 * of the whole program. The shell sends the child's standard error to a file in a fresh data
 * directory, and the test then reads both the status and that text.
 */
#include <gtest/gtest.h>

#include <sys/wait.h>

#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>

#include "support/read_text.h"
#include "support/test_engine.h"

namespace framework_test {
namespace {

#ifdef LAPIDARY_BINARY
#endif

TEST(BootstrapProcessTest, TwoSystemsOfOneClassStopTheProgramWithExitCodeTwo) {
#ifndef LAPIDARY_BINARY
    GTEST_SKIP() << "the game binary is built only in full builds";
#else
    const auto dir = testing_support::FreshDataDir("framework-process");
    const auto errors = dir / "stderr.txt";
    const std::string command = std::string("'") + LAPIDARY_BINARY +
                                "' --headless --frames 10 --scene '" LAPIDARY_ASSETS_DIR
                                "/scenes/framework_test/two_systems_of_one_class.json' "
                                "--data-dir '" +
                                dir.string() + "' 2>'" + errors.string() + "'";
    const int status = std::system(command.c_str());
    // std::system gives back a wait status, so WEXITSTATUS means something only once WIFEXITED has
    // confirmed a normal exit.
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 2);
    EXPECT_NE(testing_support::ReadText(errors).find("two systems of class 'GameSystem'"),
              std::string::npos)
        << testing_support::ReadText(errors);
#endif
}

}  // namespace
}  // namespace framework_test
