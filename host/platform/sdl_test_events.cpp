/*
 * Reads a script of timed input events and replays it into SDL's queue. FromEnvironment finds the
 * file, FromFile parses it and sorts the events by poll number, and BeforePoll sends those that
 * are due and moves the poll count on. It must be called once ahead of each poll of the window, or
 * the script's numbers drift from the window's.
 */
#include "host/platform/sdl_test_events.h"

#include <SDL2/SDL.h>

#include <algorithm>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <utility>

#include "host/platform/sdl_window.h"

namespace host {
namespace {

const std::vector<std::pair<std::string, SDL_Scancode>> kKeys = {
    {"w", SDL_SCANCODE_W},       {"a", SDL_SCANCODE_A},         {"s", SDL_SCANCODE_S},
    {"d", SDL_SCANCODE_D},       {"up", SDL_SCANCODE_UP},       {"down", SDL_SCANCODE_DOWN},
    {"left", SDL_SCANCODE_LEFT}, {"right", SDL_SCANCODE_RIGHT}, {"escape", SDL_SCANCODE_ESCAPE},
    {"f1", SDL_SCANCODE_F1}};

void PushKey(const std::string& name, bool down) {
    const auto key = std::find_if(kKeys.begin(), kKeys.end(),
                                  [&](const auto& entry) { return entry.first == name; });
    // A name outside the table sends nothing. The parser does not check names, so a misspelt key
    // passes silently.
    if (key == kKeys.end()) {
        return;
    }
    // Zeroing the event leaves repeat and the modifiers at 0, so the window takes a key down as a
    // fresh press without Shift or Ctrl.
    SDL_Event event{};
    event.type = down ? SDL_KEYDOWN : SDL_KEYUP;
    event.key.state = down ? SDL_PRESSED : SDL_RELEASED;
    event.key.keysym.scancode = key->second;
    event.key.keysym.sym = SDL_GetKeyFromScancode(key->second);
    SDL_PushEvent(&event);
}

void PushMouse(const std::string& action, int x, int y) {
    // The zeroed device id differs from SDL's touch-mouse id, so the window does not drop this as
    // the echo of a finger.
    SDL_Event event{};
    if (action == "move") {
        event.type = SDL_MOUSEMOTION;
        event.motion.x = x;
        event.motion.y = y;
    } else {
        event.type = action == "down" ? SDL_MOUSEBUTTONDOWN : SDL_MOUSEBUTTONUP;
        event.button.button = SDL_BUTTON_LEFT;
        event.button.state = action == "down" ? SDL_PRESSED : SDL_RELEASED;
        event.button.x = x;
        event.button.y = y;
    }
    SDL_PushEvent(&event);
}

}  // namespace

std::unique_ptr<SdlTestEvents> SdlTestEvents::FromEnvironment(std::string* error) {
    const char* file = std::getenv("LAPIDARY_TEST_EVENTS");
    // An empty variable counts as unset, and neither case touches the error.
    if (file == nullptr || *file == '\0') {
        return nullptr;
    }
    return FromFile(file, error);
}

std::unique_ptr<SdlTestEvents> SdlTestEvents::FromFile(const std::filesystem::path& file,
                                                       std::string* error) {
    std::ifstream in(file);
    if (!in) {
        *error = "cannot read the test events " + file.string();
        return nullptr;
    }
    auto result = std::unique_ptr<SdlTestEvents>(new SdlTestEvents());
    std::string line;
    int number = 0;
    while (std::getline(in, line)) {
        ++number;
        std::istringstream tokens(line);
        Event event;
        if (!(tokens >> event.poll >> event.kind)) {
            continue;  // blank
        }
        bool read = false;
        if (event.kind == "key") {
            // The fields are read first and the action checked after, so a missing field and an
            // unknown action are both refused.
            read = (tokens >> event.action >> event.name) &&
                   (event.action == "down" || event.action == "up");
        } else if (event.kind == "mouse") {
            read = (tokens >> event.action >> event.x >> event.y) &&
                   (event.action == "down" || event.action == "up" || event.action == "move");
        } else if (event.kind == "size") {
            read = static_cast<bool>(tokens >> event.x >> event.y);
        } else {
            read = event.kind == "quit";
        }
        // One bad line rejects the whole script, so a test never runs on part of its events.
        if (!read) {
            *error = file.string() + ": line " + std::to_string(number) + ": not an event";
            return nullptr;
        }
        result->events.push_back(event);
    }
    // Stable, so events with the same poll keep their order in the file: a down and an up both at
    // poll 5 stay a click.
    std::stable_sort(result->events.begin(), result->events.end(),
                     [](const Event& a, const Event& b) { return a.poll < b.poll; });
    return result;
}

void SdlTestEvents::BeforePoll(SdlWindow& window) {
    // Because the list is sorted, the loop can stop at the first event not yet due, and next never
    // has to move back.
    for (; next < events.size() && events[next].poll <= poll; ++next) {
        const Event& event = events[next];
        if (event.kind == "key") {
            PushKey(event.name, event.action == "down");
        } else if (event.kind == "mouse") {
            PushMouse(event.action, event.x, event.y);
        } else if (event.kind == "size") {
            // A resize goes through the window itself, and SDL then raises the size events.
            window.SetSize(event.x, event.y);
        } else {
            SDL_Event quit{};
            quit.type = SDL_QUIT;
            SDL_PushEvent(&quit);
        }
    }
    ++poll;
}

}  // namespace host
