#include "host/store/data_dir.h"

#include <cstdlib>
#include <string>

namespace host {

namespace {

std::string Environment(const char* name) {
    const char* value = std::getenv(name);
    return value == nullptr ? std::string() : std::string(value);
}

}  // namespace

std::filesystem::path DefaultDataDir() {
    // A relative XDG_DATA_HOME is invalid by the XDG rules and would put saves wherever the game
    // happened to be started, so it is ignored like an unset one.
    const std::filesystem::path xdg = Environment("XDG_DATA_HOME");
    if (!xdg.empty() && xdg.is_absolute()) {
        return xdg / "lapidary";
    }
    const std::filesystem::path home = Environment("HOME");
    if (!home.empty()) {
        return home / ".local" / "share" / "lapidary";
    }
    return std::filesystem::path(".") / "lapidary-data";
}

}  // namespace host
