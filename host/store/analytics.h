#pragma once
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "host/files/append_file.h"
#include "host/store/analytics_event.h"

namespace host {

// Design events and the gameplay-started report. Every event is kept in memory (what tests and
// the debug overlay read) and, once a file is open, appended to it as one JSON object per line.
class Analytics {
public:
    explicit Analytics(std::function<double()> gameClock);

    // Appends to the file; a failure to open is reported once and events stay in memory only.
    // In a browser, where files do not outlive the page, each event goes to the console instead.
    void OpenFile(const std::filesystem::path& path);
    void GameplayStarted();
    void DesignEvent(const std::string& name, double value = 0);
    const std::vector<AnalyticsEvent>& Events() const { return events; }

private:
    void Record(AnalyticsEvent event);
    void AppendLine(const AnalyticsEvent& event);

    std::function<double()> gameClock;
    std::vector<AnalyticsEvent> events;
    AppendFile file;
    std::filesystem::path filePath;
    bool toConsole = false;
};

}  // namespace host
