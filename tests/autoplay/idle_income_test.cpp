#include <gtest/gtest.h>
#include <sys/wait.h>

#include <cstdlib>
#include <fstream>
#include <future>
#include <nlohmann/json.hpp>
#include <string>
#include <utility>
#include <vector>

#include "support/read_text.h"
#include "support/test_engine.h"

namespace {

#ifdef LAPIDARY_BINARY

constexpr double kIdle = 1200;  // game seconds the staffed shop is left alone
// Hall 1 with its five hires earned $0.87/s alone on the level before it was tuned.
constexpr double kHallOneBefore = 0.87;

using Hires = std::vector<std::pair<std::string, std::string>>;

const std::vector<std::string> kHallOne = {"CashDesk1",  "RingTable",    "StoneSource",
                                           "GoldSource", "SilverSource", "EarringsTable"};
const std::vector<std::string> kHallTwo = {
    "Hall2",         "CashDesk2",  "DiamondSource", "RingTable2",  "EarringsTable2",
    "NecklaceTable", "CrownTable", "StoneSource2",  "GoldSource2", "SilverSource2"};
// In the opening order.
const Hires kHallOneCrew = {{"CashDesk1", "Seller"},
                            {"RingTable", "Loader"},
                            {"RingTable", "Assembler"},
                            {"EarringsTable", "Loader"},
                            {"EarringsTable", "Assembler"}};
const Hires kHallTwoCrew = {
    {"CashDesk2", "Seller"},         {"CrownTable", "Loader"},       {"CrownTable", "Assembler"},
    {"NecklaceTable", "Loader"},     {"NecklaceTable", "Assembler"}, {"EarringsTable2", "Loader"},
    {"EarringsTable2", "Assembler"}, {"RingTable2", "Loader"},       {"RingTable2", "Assembler"}};

struct Idle {
    double hallOne = 0;  // $ per second customers paid at each desk
    double hallTwo = 0;
    nlohmann::json supply;
};

// Launches a save with `bought` and `hires` and nobody at the controls for kIdle seconds.
Idle LeftAlone(const std::string& name, const std::vector<std::string>& bought, const Hires& hires,
               int opened) {
    const auto dir = testing_support::FreshDataDir("idle-" + name);
    nlohmann::json record = {{"gameLaunch", true},
                             {"tutorial", 7},
                             {"startPack", 50},
                             {"openObjectNumber", opened},
                             {"playerUpgrades", {0, 0, 0}},
                             {"resources", {{{"Type", 0}, {"Amount", 0}}}}};
    for (const std::string& building : bought) {
        record["buildings"].push_back({{"Name", building}, {"Price", 0}});
    }
    for (const auto& [building, post] : hires) {
        record["assistants"].push_back({{"buildingName", building}, {"assistantName", post}});
    }
    std::filesystem::create_directories(dir / "data");
    std::ofstream(dir / "data" / "saveKey.json") << record.dump();
    const std::string command = std::string(LAPIDARY_BINARY) + " --headless --seconds " +
                                std::to_string(static_cast<int>(kIdle)) + " --data-dir " +
                                (dir / "data").string() + " --report " +
                                (dir / "report.json").string() + " >/dev/null 2>&1";
    const int status = std::system(command.c_str());
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << name;
    const nlohmann::json report =
        nlohmann::json::parse(testing_support::ReadText(dir / "report.json"), nullptr, false);
    Idle idle;
    if (!report.is_object() || !report.contains("economy")) {
        ADD_FAILURE() << name << ": no economy in the report";
        return idle;
    }
    const nlohmann::json& paid = report["economy"]["paidAt"];
    idle.hallOne = paid.value("CashDesk1", 0) / kIdle;
    idle.hallTwo = paid.value("CashDesk2", 0) / kIdle;
    idle.supply = report["economy"]["supply"];
    return idle;
}

// The staffed shop left alone, each hall with and without its last hire: the hall's last hire
// lets it run and raises its income, a fully staffed hall 1 earns three times what it did, both
// halls two and a half times hall 1 alone, and hall 2's tables are fed as fast as they sell.
TEST(IdleIncomeTest, StaffedHallsEarnAloneAndEveryTableIsFed) {
    const Hires hallOneShort(kHallOneCrew.begin(), kHallOneCrew.end() - 1);
    Hires all = kHallOneCrew;
    all.insert(all.end(), kHallTwoCrew.begin(), kHallTwoCrew.end());
    const Hires allButOne(all.begin(), all.end() - 1);
    std::vector<std::string> both = kHallOne;
    both.insert(both.end(), kHallTwo.begin(), kHallTwo.end());

    auto runs = std::vector<std::future<Idle>>();
    runs.push_back(std::async(
        std::launch::async, [&] { return LeftAlone("hall-1-short", kHallOne, hallOneShort, 10); }));
    runs.push_back(std::async(std::launch::async,
                              [&] { return LeftAlone("hall-1", kHallOne, kHallOneCrew, 11); }));
    runs.push_back(std::async(std::launch::async,
                              [&] { return LeftAlone("both-short", both, allButOne, 29); }));
    runs.push_back(
        std::async(std::launch::async, [&] { return LeftAlone("both", both, all, 30); }));
    const Idle hallOneShortRun = runs[0].get();
    const Idle hallOne = runs[1].get();
    const Idle bothShort = runs[2].get();
    const Idle bothHalls = runs[3].get();

    EXPECT_GT(hallOne.hallOne, hallOneShortRun.hallOne);
    EXPECT_GT(bothHalls.hallTwo, bothShort.hallTwo);
    EXPECT_GE(hallOne.hallOne, 3 * kHallOneBefore);
    EXPECT_GE(bothHalls.hallOne + bothHalls.hallTwo, 2.5 * hallOne.hallOne);
    // No table starves while another's pile is full: hall 2's sources stand beside its tables,
    // and hall 1's ring loader waits by the sources across the hall.
    for (const Idle* run : {&hallOne, &bothHalls}) {
        for (const char* table : {"RingTable", "EarringsTable"}) {
            ASSERT_TRUE(run->supply.contains(table)) << table;
            EXPECT_LE(run->supply[table]["starved"].get<double>(), kIdle / 5) << table;
        }
    }
    for (const char* table : {"RingTable2", "EarringsTable2", "NecklaceTable", "CrownTable"}) {
        ASSERT_TRUE(bothHalls.supply.contains(table)) << table;
        EXPECT_LE(bothHalls.supply[table]["starved"].get<double>(), kIdle / 5) << table;
    }
}

#endif

}  // namespace
