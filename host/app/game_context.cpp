#include "host/app/game_context.h"

#include <atomic>

namespace host {

GameContext::~GameContext() {
    // A state made later may hold on to one made earlier, never the other way round.
    while (!made.empty()) {
        made.pop_back();
    }
}

std::size_t GameContext::NextSlot() {
    static std::atomic<std::size_t> next{0};
    return next++;
}

}  // namespace host
