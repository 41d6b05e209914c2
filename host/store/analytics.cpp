#include "host/store/analytics.h"

#include <cmath>
#include <cstdint>
#include <cstdio>
#include <nlohmann/json.hpp>
#include <utility>

#include "host/core/printable.h"
#include "host/store/browser_storage.h"

namespace host {

namespace {

// Whole numbers are written without a fraction ("value":0, not 0.0) so the lines read the way
// the dashboards expect; within 2^53 a double holds such a number exactly.
nlohmann::ordered_json Number(double number) {
    constexpr double kExactLimit = 9007199254740992.0;
    if (std::isfinite(number) && std::trunc(number) == number && std::fabs(number) < kExactLimit) {
        return static_cast<std::int64_t>(number);
    }
    return number;
}

}  // namespace

Analytics::Analytics(std::function<double()> gameClock) : gameClock(std::move(gameClock)) {}

void Analytics::OpenFile(const std::filesystem::path& path) {
    file.Close();
    filePath = path;
    toConsole = BrowserStorage::InPage() || BrowserStorage::Available();
    if (toConsole) {
        return;
    }
    // Never through a link planted at the name, never into a file linked elsewhere, and only
    // into a regular file (a FIFO would stall the start).
    if (const FileLayer::Outcome opened = file.Open(path); !opened.Ok()) {
        FileLayer::WarnOnce("open", path, opened);
    }
}

void Analytics::GameplayStarted() {
    Record(AnalyticsEvent{"gameplay_started", "", 0, 0});
}

void Analytics::DesignEvent(const std::string& name, double value) {
    Record(AnalyticsEvent{"design", name, value, 0});
}

void Analytics::Record(AnalyticsEvent event) {
    event.time = gameClock ? gameClock() : 0;
    events.push_back(std::move(event));
    AppendLine(events.back());
}

namespace {

std::string LineFor(const AnalyticsEvent& event) {
    const nlohmann::ordered_json line = {{"kind", event.kind},
                                         {"name", event.name},
                                         {"value", Number(event.value)},
                                         {"time", Number(event.time)}};
    // Names come from outside; bytes that are not UTF-8 are replaced rather than thrown on.
    return line.dump(-1, ' ', false, nlohmann::ordered_json::error_handler_t::replace) + "\n";
}

}  // namespace

void Analytics::AppendLine(const AnalyticsEvent& event) {
    if (!file.IsOpen() && !toConsole) {
        return;
    }
    const std::string text = LineFor(event);
    if (toConsole) {
        std::printf("lapidary: analytics %s", text.c_str());
        return;
    }
    // Written per event: they are rare, and a crash should not take the last ones with it.
    // Should the folder be deleted and made again, this run's earlier events go to the new file.
    const FileLayer::Outcome written = file.Append(text, [this] {
        std::string earlier;
        for (std::size_t i = 0; i + 1 < events.size(); ++i) {
            earlier += LineFor(events[i]);
        }
        return earlier;
    });
    if (!written.Ok()) {
        FileLayer::WarnOnce("write", filePath, written);
        file.Close();
    }
}

}  // namespace host
