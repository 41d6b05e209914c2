#include <gtest/gtest.h>

#include <regex>
#include <string>
#include <vector>

#include "game/autoplay/timeline.h"

namespace {

Timeline Sample() {
    Timeline timeline;
    timeline.balance = {{0, 0}, {30, 250}, {61, 90}, {4000, 1200}};
    timeline.events = {{6.78, Timeline::Kind::Opening, "CashDesk1", 210},
                       {6.78, Timeline::Kind::Tutorial, "tutorial step 2", 210},
                       {6.80, Timeline::Kind::Upgrade, "capacity 1", 160},
                       {3725, Timeline::Kind::Hire, "RingTable/<Loader> & co", 10}};
    return timeline;
}

// The report carries what the chart draws: every event with its time, kind and balance, and
// the balance samples as [time, balance] pairs.
TEST(TimelineTest, TheReportHoldsTheEventsAndTheBalance) {
    const nlohmann::ordered_json json = Sample().ToJson();
    ASSERT_EQ(json["events"].size(), 4u);
    EXPECT_EQ(json["events"][0],
              nlohmann::ordered_json::parse(
                  R"({"time":6.78,"kind":"opening","what":"CashDesk1","balance":210})"));
    EXPECT_EQ(json["events"][3]["kind"], "hire");
    EXPECT_EQ(json["balance"][3], nlohmann::ordered_json::parse("[4000,1200]"));
}

// One tick, dot and label per event, coloured by kind; labels of events at the same moment
// are spread apart instead of printed over each other; names are escaped; times past the
// first hour read h:mm:ss.
TEST(TimelineTest, TheChartMarksEveryEventReadably) {
    const std::string svg = Sample().ToSvg();
    EXPECT_EQ(svg.rfind("<?xml", 0), 0u);
    EXPECT_NE(svg.find("</svg>"), std::string::npos);
    const std::regex label(
        R"re(<text transform="translate\(([0-9.]+) [0-9.]+\) rotate\(-90\)" fill="(#[0-9a-f]+)">([^<]*)</text>)re");
    std::vector<double> xs;
    std::vector<std::string> colours;
    std::vector<std::string> texts;
    for (auto it = std::sregex_iterator(svg.begin(), svg.end(), label);
         it != std::sregex_iterator(); ++it) {
        xs.push_back(std::stod((*it)[1]));
        colours.push_back((*it)[2]);
        texts.push_back((*it)[3]);
    }
    ASSERT_EQ(texts.size(), 4u);
    EXPECT_EQ(texts[0], "0:07 CashDesk1");
    EXPECT_EQ(texts[3], "1:02:05 RingTable/&lt;Loader&gt; &amp; co");
    for (std::size_t i = 1; i < xs.size(); ++i) {
        EXPECT_GE(xs[i] - xs[i - 1], 12.9) << i;
    }
    EXPECT_NE(colours[0], colours[1]);
    EXPECT_NE(colours[1], colours[2]);
    EXPECT_NE(colours[2], colours[3]);
    EXPECT_NE(svg.find("<polyline fill=\"none\" stroke=\"#222222\""), std::string::npos);
}

// The economy a designer reads: the wait before each purchase, the income per second in the
// three minutes before and after each opening and hire (upgrades and tutorial steps have
// none), a window cut short by the run's end told over what there was of it, and what each
// desk and table did.
TEST(TimelineTest, TheEconomyTellsWaitsAndTheIncomeAroundEachOpening) {
    Timeline timeline;
    timeline.balance = {{0, 0, 0}, {100, 0, 0}, {280, 0, 360}, {460, 0, 900}, {500, 0, 1000}};
    timeline.events = {{5, Timeline::Kind::Tutorial, "tutorial step 1", 0, 0},
                       {100, Timeline::Kind::Opening, "CashDesk1", 0, 40},
                       {280, Timeline::Kind::Upgrade, "capacity 1", 0, 50},
                       {280, Timeline::Kind::Hire, "CashDesk1/Seller", 0, 150},
                       {460, Timeline::Kind::Opening, "Hall2", 0, 600}};
    timeline.incomePerMinute = {0, 0, 100, 200};
    timeline.paidAt = {{"CashDesk1", 700}, {"CashDesk2", 300}};
    timeline.supply = {{"RingTable", 12.5, 0}};
    const nlohmann::ordered_json economy = timeline.EconomyJson(500);
    EXPECT_EQ(economy["paid"], 1000);
    EXPECT_EQ(economy["paidAt"]["CashDesk2"], 300);
    EXPECT_EQ(economy["incomePerMinute"], nlohmann::ordered_json::parse("[0,0,100,200]"));
    const auto& purchases = economy["purchases"];
    ASSERT_EQ(purchases.size(), 4u);
    EXPECT_EQ(purchases[0],
              nlohmann::ordered_json::parse(
                  R"({"time":100,"kind":"opening","what":"CashDesk1","price":40,"wait":100})"));
    EXPECT_EQ(purchases[1]["wait"], 180);
    EXPECT_EQ(purchases[2]["wait"], 0);
    EXPECT_EQ(purchases[3]["wait"], 180);
    const auto& around = economy["around"];
    ASSERT_EQ(around.size(), 3u);
    EXPECT_EQ(around[1]["what"], "CashDesk1/Seller");
    EXPECT_EQ(around[1]["before"], 2);   // 360 paid over [100, 280]
    EXPECT_EQ(around[1]["after"], 3);    // 540 paid over [280, 460]
    EXPECT_EQ(around[2]["after"], 2.5);  // 100 paid in the 40 s the run had left
    EXPECT_EQ(economy["supply"]["RingTable"]["starved"], 12.5);
}

}  // namespace
