#include "host/platform/web/web_full_screen_choice.h"

#include <emscripten/emscripten.h>

namespace host {
namespace {

// A page without these members (an older one, a test's) offers no choice.
// clang-format off
EM_JS(int, lapidary_full_screen_offered, (), {
    const hook = window.lapidary;
    return hook && hook.fullScreenOffered && hook.fullScreenOffered() ? 1 : 0;
});
EM_JS(int, lapidary_full_screen_wanted, (), {
    const hook = window.lapidary;
    return hook && hook.fullScreenWanted && hook.fullScreenWanted() ? 1 : 0;
});
EM_JS(void, lapidary_set_full_screen_wanted, (int on), {
    const hook = window.lapidary;
    if (hook && hook.setFullScreenWanted) {
        hook.setFullScreenWanted(on != 0);
    }
});
// clang-format on

}  // namespace

bool WebFullScreenChoice::Offered() const {
    return lapidary_full_screen_offered() != 0;
}

bool WebFullScreenChoice::Wanted() const {
    return lapidary_full_screen_wanted() != 0;
}

void WebFullScreenChoice::SetWanted(bool on) {
    lapidary_set_full_screen_wanted(on ? 1 : 0);
}

}  // namespace host
