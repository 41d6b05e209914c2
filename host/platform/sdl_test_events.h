#pragma once
#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

namespace host {

class SdlWindow;

// A test's hand on the window: real SDL events pushed into the window's queue at given polls,
// so that a windowed run takes keys, clicks and drags through the same event handling a person's
// go through. Read from the file named by LAPIDARY_TEST_EVENTS, one event a line:
//   POLL key down|up w|a|s|d|up|down|left|right|escape|f1
//   POLL mouse down|up|move X Y      the left button, at window pixels
//   POLL size W H                    the window resized
//   POLL quit                        the window's close button
// where POLL counts the window's polls from 0. Unset, a run has none.
class SdlTestEvents {
public:
    // nullptr without the variable; nullptr and `error` for a file that cannot be read.
    static std::unique_ptr<SdlTestEvents> FromEnvironment(std::string* error);

    // Pushes the events due at this poll, then counts it.
    void BeforePoll(SdlWindow& window);

private:
    struct Event {
        std::int64_t poll = 0;
        std::string kind;
        std::string action;
        std::string name;
        int x = 0;
        int y = 0;
    };
    static std::unique_ptr<SdlTestEvents> FromFile(const std::filesystem::path& file,
                                                   std::string* error);

    std::vector<Event> events;
    std::size_t next = 0;
    std::int64_t poll = 0;
};

}  // namespace host
