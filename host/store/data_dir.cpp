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

std::filesystem::path DefaultDataDir(std::string* note) {
    // A relative XDG_DATA_HOME or HOME is invalid by the XDG rules and would put saves wherever
    // the game happened to be started, so each is ignored like an unset one.
    const std::filesystem::path xdg = Environment("XDG_DATA_HOME");
    if (!xdg.empty() && xdg.is_absolute()) {
        return xdg / "lapidary";
    }
    const std::filesystem::path home = Environment("HOME");
    if (!home.empty() && home.is_absolute()) {
        return home / ".local" / "share" / "lapidary";
    }
    const std::filesystem::path here = std::filesystem::path(".") / "lapidary-data";
    if (note != nullptr) {
        std::error_code error;
        const std::filesystem::path absolute = std::filesystem::absolute(here, error);
        *note =
            "neither XDG_DATA_HOME nor HOME names an absolute folder, so progress is saved in " +
            (error ? here : absolute).string() + " (choose another with --data-dir)";
    }
    return here;
}

}  // namespace host
