#include <gtest/gtest.h>
#include <sys/stat.h>

#include <chrono>
#include <filesystem>
#include <string>

#include "app/support/child_process.h"
#include "host/scene/parsed_file_cache.h"
#include "support/read_text.h"
#include "support/test_engine.h"

namespace {

namespace fs = std::filesystem;
using namespace std::chrono_literals;

struct FirstLoopFiles {
    std::string report;
    std::string record;
    std::string analytics;
};

ino_t FileNumber(const fs::path& file) {
    struct stat info {};
    return ::stat(file.c_str(), &info) == 0 ? info.st_ino : 0;
}

FirstLoopFiles PlayFirstLoop(const fs::path& data) {
    const auto run = testing_support::RunToEnd(
        testing_support::Game({"--headless", "--seed", "1", "--script",
                               testing_support::FirstLoopScript().string(), "--data-dir",
                               data.string(), "--report", (data / "report.json").string()}),
        60000ms);
    EXPECT_EQ(run.code, 0) << run.output;
    return {testing_support::ReadText(data / "report.json"),
            testing_support::ReadText(data / "saveKey.json"),
            testing_support::ReadText(data / "analytics.jsonl")};
}

// A start from the caches a first start left (the parsed files, the mesh sizes) plays the
// first loop to the same report, record and analytics as a start that parsed and built all,
// and, having parsed nothing new, leaves the cache as it found it.
TEST(StartCacheTest, AStartFromTheCachesPlaysAsAStartThatParsedEverything) {
    const fs::path cold = testing_support::FreshDataDir("start-cold");
    const FirstLoopFiles parsed = PlayFirstLoop(cold);
    const fs::path trees = cold / "cache" / host::ParsedFileCache::kFileName;
    ASSERT_TRUE(fs::is_regular_file(trees));
    bool sizes = false;
    for (const auto& entry : fs::directory_iterator(cold / "cache")) {
        sizes = sizes || entry.path().filename().string().rfind("mesh-bounds-", 0) == 0;
    }
    EXPECT_TRUE(sizes);

    const fs::path warm = testing_support::FreshDataDir("start-warm");
    fs::copy(cold / "cache", warm / "cache", fs::copy_options::recursive);
    const fs::path warmTrees = warm / "cache" / host::ParsedFileCache::kFileName;
    const ino_t copied = FileNumber(warmTrees);
    const FirstLoopFiles cached = PlayFirstLoop(warm);
    EXPECT_EQ(cached.report, parsed.report);
    EXPECT_EQ(cached.record, parsed.record);
    EXPECT_EQ(cached.analytics, parsed.analytics);
    // Every save replaces the file by another: the same one is still there.
    EXPECT_EQ(FileNumber(warmTrees), copied);
    EXPECT_EQ(testing_support::ReadText(warmTrees), testing_support::ReadText(trees));
}

}  // namespace
