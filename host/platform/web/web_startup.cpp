#include "host/platform/web/web_startup.h"

#include <emscripten/emscripten.h>
#include <emscripten/eventloop.h>

namespace host {

void WebStartup::Then(Step step) {
    steps.push_back(std::move(step));
}

void WebStartup::Run() {
    if (steps.empty() || running) {
        return;
    }
    running = true;
    // A message to the page, not a timer: browsers hold nested zero-delay timers back by 4 ms
    // each, which a chain of a few dozen steps would add to the start.
    emscripten_set_immediate(&WebStartup::RunNext, this);
}

double WebStartup::Now() {
    return emscripten_get_now();
}

void WebStartup::RunNext(void* self) {
    auto& chain = *static_cast<WebStartup*>(self);
    if (chain.steps.empty()) {
        chain.running = false;
        return;
    }
    switch (chain.steps.front()()) {
        case Outcome::Done:
            chain.steps.pop_front();
            break;
        case Outcome::Again:
            break;
        case Outcome::Failed:
            chain.steps.clear();
            break;
    }
    if (chain.steps.empty()) {
        chain.running = false;
        return;
    }
    emscripten_set_immediate(&WebStartup::RunNext, self);
}

}  // namespace host
