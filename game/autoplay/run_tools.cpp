/*
 * Finds the run's tool settings by type in the engine options, else shares one default.
 */
#include "game/autoplay/run_tools.h"

#include <any>

#include "host/app/engine.h"

const RunTools& RunTools::Of(const host::Engine& engine) {
    if (const auto* tools = std::any_cast<RunTools>(&engine.Options().game)) {
        return *tools;
    }
    static const RunTools none;
    return none;
}
