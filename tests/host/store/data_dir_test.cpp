/*
 * Runs a table of XDG_DATA_HOME and HOME values through DefaultDataDir and compares the folder it
 * picks. ScopedEnv sets both variables for one row and restores them before the next, so the
 * process environment ends as it began.
 */
#include "host/store/data_dir.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <optional>
#include <string>

namespace host {
namespace {

// Sets or clears one variable for the life of the object, then puts it back.
class ScopedEnv {
public:
    ScopedEnv(const char* name, const char* value) : name(name) {
        if (const char* old = std::getenv(name)) {
            // Copied into a string, since a later setenv may invalidate the pointer getenv
            // returned.
            previous = old;
        }
        Apply(value);
    }
    ~ScopedEnv() { Apply(previous ? previous->c_str() : nullptr); }

private:
    void Apply(const char* value) {
        if (value == nullptr) {
            ::unsetenv(name);
        } else {
            ::setenv(name, value, 1);
        }
    }
    const char* name;
    std::optional<std::string> previous;
};

TEST(DataDirTest, PrefersXdgThenHomeThenTheWorkingDir) {
    // A null means unset. An empty or relative XDG value is passed over too, so "relative/xdg"
    // falls through to HOME.
    const struct {
        const char* xdg;
        const char* home;
        std::string expected;
    } cases[] = {
        {"/xdg", "/home/u", "/xdg/lapidary"},
        {nullptr, "/home/u", "/home/u/.local/share/lapidary"},
        {"", "/home/u", "/home/u/.local/share/lapidary"},
        {"relative/xdg", "/home/u", "/home/u/.local/share/lapidary"},
        {nullptr, nullptr, "./lapidary-data"},
        {"", "", "./lapidary-data"},
    };
    for (const auto& c : cases) {
        ScopedEnv xdg("XDG_DATA_HOME", c.xdg);
        ScopedEnv home("HOME", c.home);
        EXPECT_EQ(DefaultDataDir(), std::filesystem::path(c.expected))
            << (c.xdg ? c.xdg : "(unset)") << " / " << (c.home ? c.home : "(unset)");
    }
}

}  // namespace
}  // namespace host
