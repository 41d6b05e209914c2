#pragma once
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

// What a run's economy did over game time: balance samples and the marked moments.
struct Timeline {
    enum class Kind { Opening, Hire, Upgrade, Tutorial };
    struct Event {
        double time = 0;
        Kind kind = Kind::Opening;
        std::string what;
        int balance = 0;
    };
    struct Sample {
        double time = 0;
        int balance = 0;
    };

    std::vector<Sample> balance;
    std::vector<Event> events;

    static const char* KindName(Kind kind);
    // {"events": [{"time", "kind", "what", "balance"}...], "balance": [[time, balance]...]}
    nlohmann::ordered_json ToJson() const;
    // A chart a designer reads at a glance: the balance as a line over game time, and a
    // labelled tick for every event, coloured by kind. Plain SVG 1.1.
    std::string ToSvg() const;
};
