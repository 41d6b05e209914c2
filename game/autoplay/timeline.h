#pragma once
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

// What a run's economy did over game time: balance samples, what customers paid, and the
// marked moments.
struct Timeline {
    enum class Kind { Opening, Hire, Upgrade, Tutorial };
    struct Event {
        double time = 0;
        Kind kind = Kind::Opening;
        std::string what;
        int balance = 0;
        int price = 0;  // what the purchase cost; 0 for a tutorial step
    };
    struct Sample {
        double time = 0;
        int balance = 0;
        int paid = 0;  // money customers have paid since the run began, collected or not
    };
    // How a table's supply kept up: seconds with a slot's stock at 0 while another table's
    // pile was full (it starved while the shop had enough of something else), and seconds
    // with its own pile full.
    struct TableSupply {
        std::string table;
        double starved = 0;
        double full = 0;
    };

    // The window before and after an opening or hire over which its income rate is told.
    static constexpr double kAround = 180;

    std::vector<Sample> balance;
    std::vector<Event> events;
    std::vector<int> incomePerMinute;                 // money paid in each game minute
    std::vector<std::pair<std::string, int>> paidAt;  // money paid at each desk, whole run
    std::vector<TableSupply> supply;

    static const char* KindName(Kind kind);
    // {"events": [{"time", "kind", "what", "balance"}...], "balance": [[time, balance]...]}
    nlohmann::ordered_json ToJson() const;
    // What a designer tunes prices by: {"paid", "paidAt": {desk: money}, "incomePerMinute",
    // "purchases": [{"time", "kind", "what", "price", "wait"}...] with the wait since the
    // purchase before, "around": [{"time", "kind", "what", "before", "after"}...] with the
    // income per second in the kAround seconds before and after each opening and hire, and
    // "supply": {table: {"starved", "full"}} in seconds}.
    nlohmann::ordered_json EconomyJson(double now) const;
    // Money paid per second over [from, to], from the samples.
    double IncomeRate(double from, double to) const;
    // A chart a designer reads at a glance: the balance as a line over game time, and a
    // labelled tick for every event, coloured by kind; under it, the income per minute.
    // Plain SVG 1.1.
    std::string ToSvg() const;

private:
    int PaidBy(double time) const;
};
