#include "host/store/analytics.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <nlohmann/json.hpp>
#include <utility>

#include "host/core/printable.h"
#include "host/store/browser_storage.h"

namespace host {

namespace {

// A session killed mid-line leaves a torn last line; starting on a fresh line keeps that damage
// to the one line instead of gluing our first event onto it.
bool EndsWithoutNewline(std::FILE* file) {
    if (std::fseek(file, 0, SEEK_END) != 0 || std::ftell(file) <= 0) {
        return false;
    }
    if (std::fseek(file, -1, SEEK_END) != 0) {
        return false;
    }
    const int last = std::fgetc(file);
    std::fseek(file, 0, SEEK_END);
    return last != '\n';
}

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
    file.reset();
    filePath = path;
    toConsole = BrowserStorage::Available();
    if (toConsole) {
        return;
    }
    std::error_code ignored;
    if (path.has_parent_path()) {
        std::filesystem::create_directories(path.parent_path(), ignored);
    }
    // Never through a link planted at the name (the events would land in its target), and only
    // into a regular file: O_NONBLOCK keeps a FIFO from stalling the start.
    const int fd = ::open(path.c_str(),
                          O_RDWR | O_APPEND | O_CREAT | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC, 0644);
    const std::string name = Printable(path.string());
    if (fd < 0) {
        std::fprintf(stderr, "lapidary: warning: could not open %s: %s\n", name.c_str(),
                     errno == ELOOP ? "it is a symbolic link" : std::strerror(errno));
        return;
    }
    struct stat info {};
    if (::fstat(fd, &info) != 0 || !S_ISREG(info.st_mode)) {
        ::close(fd);
        std::fprintf(stderr, "lapidary: warning: could not open %s: it is not a regular file\n",
                     name.c_str());
        return;
    }
    file.reset(::fdopen(fd, "a+b"));
    if (!file) {
        ::close(fd);
        std::fprintf(stderr, "lapidary: warning: could not open %s: %s\n", name.c_str(),
                     std::strerror(errno));
        return;
    }
    if (EndsWithoutNewline(file.get())) {
        std::fputc('\n', file.get());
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

void Analytics::AppendLine(const AnalyticsEvent& event) {
    if (!file && !toConsole) {
        return;
    }
    const nlohmann::ordered_json line = {{"kind", event.kind},
                                         {"name", event.name},
                                         {"value", Number(event.value)},
                                         {"time", Number(event.time)}};
    // Names come from outside; bytes that are not UTF-8 are replaced rather than thrown on.
    const std::string text =
        line.dump(-1, ' ', false, nlohmann::ordered_json::error_handler_t::replace) + "\n";
    if (toConsole) {
        std::printf("lapidary: analytics %s", text.c_str());
        return;
    }
    // Flushed per event: they are rare, and a crash should not take the last ones with it.
    if (std::fwrite(text.data(), 1, text.size(), file.get()) != text.size() ||
        std::fflush(file.get()) != 0) {
        std::fprintf(stderr, "lapidary: warning: could not write %s: %s\n",
                     Printable(filePath.string()).c_str(), std::strerror(errno));
        file.reset();
    }
}

}  // namespace host
