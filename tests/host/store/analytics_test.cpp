/*
 * Exercises the event log in both places it keeps events: the list returned by Events() and the
 * file of JSON lines named to OpenFile. The tests supply their own clock, record events and read
 * the file back through Lines while the Analytics object is still alive, so a line has to be in
 * the file once the event call returns. Later cases put bytes that are not UTF-8, a torn last line
 * and a path that cannot be opened in the way.
 */
#include "host/store/analytics.h"

#include <gtest/gtest.h>

#include <fstream>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

namespace host {
namespace {

namespace fs = std::filesystem;

// Removes the folder and does not make it again, so OpenFile has to create the missing parents
// itself.
fs::path FreshFile(const std::string& name) {
    const fs::path dir = fs::path(LAPIDARY_DATA_TMP) / "analytics" / name;
    fs::remove_all(dir);
    return dir / "analytics.jsonl";
}

std::vector<std::string> Lines(const fs::path& file) {
    std::ifstream in(file, std::ios::binary);
    std::vector<std::string> lines;
    // The newline that ends the last event adds no empty entry, so the number of lines can be
    // compared with the number of events.
    for (std::string line; std::getline(in, line);) {
        lines.push_back(line);
    }
    return lines;
}

TEST(AnalyticsTest, WritesOneJsonLinePerEventMatchingTheRecord) {
    const fs::path file = FreshFile("lines");
    double now = 12.5;
    Analytics analytics([&now] { return now; });
    analytics.OpenFile(file);
    analytics.DesignEvent("RingTable_unlocked");
    now = 13.0;
    analytics.GameplayStarted();
    now = 20.25;
    // An unescaped newline in this name would split the record in two and break the count of three
    // lines below.
    const std::string hostile = "quote\" back\\ newline\n tab\t ctl\x01 \xC3\xA9";
    analytics.DesignEvent(hostile, -3.75);

    const auto& events = analytics.Events();
    ASSERT_EQ(events.size(), 3u);
    EXPECT_EQ(events[0].kind, "design");
    EXPECT_EQ(events[1].kind, "gameplay_started");
    EXPECT_EQ(events[1].name, "");
    EXPECT_EQ(events[2].value, -3.75);

    const auto lines = Lines(file);
    ASSERT_EQ(lines.size(), 3u);
    // Compares the raw text once, which pins the field order and the number format: a whole value
    // is written as 0, not 0.0.
    EXPECT_EQ(lines[0], R"({"kind":"design","name":"RingTable_unlocked","value":0,"time":12.5})");
    for (std::size_t i = 0; i < lines.size(); ++i) {
        const auto json = nlohmann::json::parse(lines[i]);
        EXPECT_EQ(json.at("kind"), events[i].kind);
        EXPECT_EQ(json.at("name"), events[i].name);
        EXPECT_EQ(json.at("value").get<double>(), events[i].value);
        EXPECT_EQ(json.at("time").get<double>(), events[i].time);
    }
}

TEST(AnalyticsTest, NameThatIsNotUtf8StillGivesAValidLine) {
    const fs::path file = FreshFile("not_utf8");
    Analytics analytics([] { return 1.0; });
    analytics.OpenFile(file);
    analytics.DesignEvent("bad\xFF\xFEname", 2);
    EXPECT_EQ(analytics.Events().at(0).name, "bad\xFF\xFEname");
    const auto lines = Lines(file);
    ASSERT_EQ(lines.size(), 1u);
    const auto json = nlohmann::json::parse(lines[0]);
    // In the file each of the two invalid bytes becomes its own replacement character (EF BF BD),
    // while the record in memory keeps the raw bytes.
    EXPECT_EQ(json.at("name"), "bad\xEF\xBF\xBD\xEF\xBF\xBDname");
}

TEST(AnalyticsTest, AppendsAcrossSessionsAndStepsOverATornLastLine) {
    const fs::path file = FreshFile("append");
    {
        Analytics first([] { return 1.0; });
        first.OpenFile(file);
        first.DesignEvent("first");
    }
    // As if a session had been killed halfway through a line.
    std::ofstream(file, std::ios::binary | std::ios::app) << R"({"kind":"des)";
    Analytics second([] { return 2.0; });
    second.OpenFile(file);
    second.DesignEvent("second");
    // Events() covers this session alone; lines already in the file are not loaded.
    EXPECT_EQ(second.Events().size(), 1u);

    const auto lines = Lines(file);
    ASSERT_EQ(lines.size(), 3u);
    EXPECT_EQ(nlohmann::json::parse(lines[0]).at("name"), "first");
    EXPECT_EQ(lines[1], R"({"kind":"des)");
    EXPECT_EQ(nlohmann::json::parse(lines[2]).at("name"), "second");
}

TEST(AnalyticsTest, KeepsRecordingInMemoryWhenTheFileCannotBeOpened) {
    const fs::path dir = FreshFile("unopenable").parent_path();
    fs::create_directories(dir);
    // An ordinary file where a folder is needed makes the open fail whatever rights the test runs
    // with.
    std::ofstream(dir / "plain") << "x";
    const fs::path file = dir / "plain" / "analytics.jsonl";

    Analytics analytics([] { return 0.5; });
    testing::internal::CaptureStderr();
    analytics.OpenFile(file);
    analytics.DesignEvent("still_counted");
    const std::string error = testing::internal::GetCapturedStderr();
    EXPECT_NE(error.find(file.string()), std::string::npos) << error;
    ASSERT_EQ(analytics.Events().size(), 1u);
    EXPECT_EQ(analytics.Events()[0].time, 0.5);
}

}  // namespace
}  // namespace host
