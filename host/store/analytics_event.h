#pragma once
#include <string>

namespace host {

// kind is "design" or "gameplay_started" (name empty for the latter).
struct AnalyticsEvent {
    std::string kind;
    std::string name;
    double value = 0;
    double time = 0;
};

}  // namespace host
