// A template that reads as JSON but cannot be built is found only when the game first makes
// one, deep in play. It used to be dropped there (the stone never appeared and the game played
// on without it); it must stop the run with the file and the reason, the exit code of bad
// input, and the run's own end (its report).
#include <gtest/gtest.h>

#include <filesystem>

#include "app/support/child_process.h"
#include "support/test_engine.h"

namespace unbuildable_template_test {
namespace {

#ifdef LAPIDARY_BINARY
using namespace std::chrono_literals;
namespace fs = std::filesystem;

constexpr int kExitBadInput = 2;

TEST(UnbuildableTemplateTest, TheFirstStoneTakenStopsTheRunNamingTheTemplate) {
    const fs::path dir = testing_support::FreshDataDir("unbuildable-template");
    const fs::path assets = dir / "assets";
    fs::copy(LAPIDARY_ASSETS_DIR, assets, fs::copy_options::recursive);
    const fs::path fixture = fs::path(LAPIDARY_ASSETS_DIR).parent_path() / "tests" / "app" /
                             "data" / "unbuildable_stone.json";
    fs::copy_file(fixture, assets / "templates" / "Stone.json",
                  fs::copy_options::overwrite_existing);
    const fs::path report = dir / "report.json";

    const auto run = testing_support::RunToEnd(
        testing_support::Game({"--headless", "--seed", "1", "--script",
                               testing_support::FirstLoopScript().string(), "--assets",
                               assets.string(), "--data-dir", (dir / "data").string(), "--report",
                               report.string()}),
        60000ms);

    ASSERT_TRUE(run.code) << "still running: " << run.output;
    EXPECT_EQ(*run.code, kExitBadInput) << run.output;
    EXPECT_NE(run.output.find("lapidary: " + (assets / "templates" / "Stone.json").string() +
                              ": node 'Stone': field 'components': unknown component class "
                              "'StoneGlint'"),
              std::string::npos)
        << run.output;
    EXPECT_TRUE(fs::exists(report)) << run.output;
}
#endif

}  // namespace
}  // namespace unbuildable_template_test
