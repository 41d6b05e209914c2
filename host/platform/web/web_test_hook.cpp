/*
 * Puts live readings of the running game on the page's `window.lapidary` object, so JavaScript can
 * look at the engine and the runner between frames. Single numbers return directly; larger
 * readings are copied into one static holder whose address goes back, and the page reads the
 * values from there at once. A lookup by name takes two calls: the page first writes the name into
 * the holder, then asks for the result. Install sets the pointers before adding the page's
 * functions, and Remove takes the functions away and then clears the holder.
 */
#include "host/platform/web/web_test_hook.h"

#include <emscripten/emscripten.h>

#include <algorithm>
#include <optional>
#include <vector>

#include "host/app/engine.h"
#include "host/platform/gl/render_stats.h"
#include "host/platform/web/web_runner.h"
#include "host/scene/node.h"
#include "host/scene/scene.h"
#include "host/store/key_value_store.h"
#include "host/ui/ui_rect.h"

namespace host {
namespace {

// The page calls in from JavaScript, outside any C++ caller, so what it reads is held here.
struct Hooked {
    // Neither pointer is owned. Both are null outside Install and Remove, and the exported
    // functions test them before use.
    Engine* engine = nullptr;
    const WebRunner* runner = nullptr;
    std::string playerTag;
    std::string key;
    // Holds the text whose address the page gets; a local string would be gone before the page
    // could read it.
    std::optional<std::string> record;
    // Shared by the player and node readings, so either call overwrites the other's result. The
    // page copies x and z out before it calls again.
    float position[2] = {0, 0};
    double stats[3] = {0, 0, 0};
    // The last slot, fragments per pixel, starts at -1, so the page reads "not counted" and not
    // zero even before the renderer exists.
    double render[6] = {0, 0, 0, 0, 0, -1};
    float screen[7] = {0, 0, 0, 0, 0, 0, 0};
    float rect[5] = {0, 0, 0, 0, 0};
};

// Built on the first call and kept for the page's life, so an address handed to the page never
// points into a finished call's stack.
Hooked& Current() {
    static Hooked hooked;
    return hooked;
}

// The page made `window.lapidary` (its events, setPaused, setMuted); the game adds its readings
// while it runs. A new reading is one more entry in `members`: removal follows the list.
// clang-format off
EM_JS(void, lapidary_hook_install, (), {
    const hook = window.lapidary = window.lapidary || {};
    const members = {
        playerPosition : () => {
            const at = _lapidary_hook_player();
            return at ? {x : HEAPF32[at >> 2], z : HEAPF32[(at >> 2) + 1]} : null;
        },
        record : (key) => {
            const bytes = lengthBytesUTF8(key) + 1;
            stringToUTF8(key, _lapidary_hook_key(bytes), bytes);
            const text = _lapidary_hook_record();
            return text ? UTF8ToString(text) : null;
        },
        frames : () => _lapidary_hook_frames(),
        saving : () => _lapidary_hook_saving() != 0,
        gameTime : () => _lapidary_hook_game_time(),
        screen : () => {
            const at = _lapidary_hook_screen() >> 2;
            const read = (i) => HEAPF32[at + i];
            return {size : [read(0), read(1)], safeMin : [read(2), read(3)],
                    safeMax : [read(4), read(5)], pixelScale : read(6)};
        },
        // The last frame's own counts; fragments per pixel is -1, WebGL counting no samples.
        stats : () => {
            const at = _lapidary_hook_render_stats() >> 3;
            const read = (i) => HEAPF64[at + i];
            return {glCalls : read(0), stateCalls : read(1), stateCallsSaved : read(2),
                    draws : read(3), triangles : read(4), fragmentsPerPixel : read(5)};
        },
        nodePosition : (path) => {
            const bytes = lengthBytesUTF8(path) + 1;
            stringToUTF8(path, _lapidary_hook_key(bytes), bytes);
            const at = _lapidary_hook_node();
            return at ? {x : HEAPF32[at >> 2], z : HEAPF32[(at >> 2) + 1]} : null;
        },
        uiRect : (path) => {
            const bytes = lengthBytesUTF8(path) + 1;
            stringToUTF8(path, _lapidary_hook_key(bytes), bytes);
            const at = _lapidary_hook_ui_rect();
            if (!at) {
                // A null address is 0 in JavaScript. Without this test the reads below would take
                // whatever lies at the bottom of the heap for a rectangle.
                return null;
            }
            const read = (i) => HEAPF32[(at >> 2) + i];
            return {shown : read(0) != 0, min : [read(1), read(2)], max : [read(3), read(4)]};
        },
        frameStats : () => {
            const at = _lapidary_hook_frame_stats() >> 3;
            return {count : HEAPF64[at], median : HEAPF64[at + 1], p99 : HEAPF64[at + 2]};
        },
    };
    Object.assign(hook, members);
    Module.lapidaryHookMembers = Object.keys(members);
});
// clang-format on

// clang-format off
EM_JS(void, lapidary_hook_remove, (), {
    const hook = window.lapidary;
    for (const name of Module.lapidaryHookMembers || []) {
        // Deletes just the names Install listed, so the page's own entries on the same object
        // stay.
        delete hook[name];
    }
    Module.lapidaryHookMembers = [];
});
// clang-format on

}  // namespace

void WebTestHook::Install(Engine& engine, const WebRunner& runner, std::string playerTag) {
    Hooked& hooked = Current();
    hooked.engine = &engine;
    hooked.runner = &runner;
    hooked.playerTag = std::move(playerTag);
    lapidary_hook_install();
}

void WebTestHook::Remove() {
    lapidary_hook_remove();
    // A function the page saved earlier can still be called after this: it finds null pointers and
    // answers null, zero or false.
    Current() = Hooked{};
}

}  // namespace host

extern "C" {

// The page calls this as `_lapidary_hook_player`: C linkage keeps the name plain, and the
// keepalive mark stops the linker from dropping a function no C++ code calls.
EMSCRIPTEN_KEEPALIVE const float* lapidary_hook_player() {
    host::Hooked& hooked = host::Current();
    if (hooked.engine == nullptr) {
        return nullptr;
    }
    const host::Node* player = hooked.engine->GetScene().FindWithTag(hooked.playerTag);
    if (player == nullptr) {
        return nullptr;
    }
    const glm::vec3 position = player->Position();
    hooked.position[0] = position.x;
    // The second slot carries z, not y: the page gets the position on the ground plane, without
    // height.
    hooked.position[1] = position.z;
    return hooked.position;
}

EMSCRIPTEN_KEEPALIVE char* lapidary_hook_key(int bytes) {
    host::Hooked& hooked = host::Current();
    // `bytes` counts the terminator: for "abc" the page asks for 4, and the buffer is 4 zero
    // bytes. The address holds only until the next call here, which may move the buffer.
    hooked.key.assign(static_cast<std::size_t>(std::max(bytes, 1)), '\0');
    return hooked.key.data();
}

EMSCRIPTEN_KEEPALIVE const char* lapidary_hook_record() {
    host::Hooked& hooked = host::Current();
    if (hooked.engine == nullptr) {
        return nullptr;
    }
    // The buffer's own length includes the terminator, 4 for "abc". Building from the C string
    // gives the 3-character key; passing the buffer itself would look up a different one.
    const std::string key(hooked.key.c_str());  // up to the terminator the page wrote
    hooked.record = hooked.engine->Store().GetString(key);
    // Null means no record. An empty record still has an address, so the page gets "" for it.
    return hooked.record ? hooked.record->c_str() : nullptr;
}

EMSCRIPTEN_KEEPALIVE double lapidary_hook_frames() {
    const host::Hooked& hooked = host::Current();
    return hooked.runner ? static_cast<double>(hooked.runner->FramesDrawn()) : 0.0;
}

// Whether the store says progress is being saved (the not-saving banner shows when it is not).
EMSCRIPTEN_KEEPALIVE int lapidary_hook_saving() {
    const host::Hooked& hooked = host::Current();
    return hooked.engine != nullptr && hooked.engine->Store().Saving() ? 1 : 0;
}

EMSCRIPTEN_KEEPALIVE double lapidary_hook_game_time() {
    const host::Hooked& hooked = host::Current();
    return hooked.engine ? hooked.engine->Time().frameTime : 0.0;
}

EMSCRIPTEN_KEEPALIVE const float* lapidary_hook_screen() {
    host::Hooked& hooked = host::Current();
    if (hooked.engine == nullptr) {
        // Never null, because the page reads the seven floats without a test; with no engine they
        // are zeros.
        return hooked.screen;
    }
    const host::ScreenInfo& screen = hooked.engine->Screen();
    const float values[7] = {screen.size.x,    screen.size.y,    screen.safeMin.x, screen.safeMin.y,
                             screen.safeMax.x, screen.safeMax.y, screen.pixelScale};
    std::copy(values, values + 7, hooked.screen);
    return hooked.screen;
}

// {x, z} of the node at the path the page wrote with lapidary_hook_key; null when none.
EMSCRIPTEN_KEEPALIVE const float* lapidary_hook_node() {
    host::Hooked& hooked = host::Current();
    const host::Node* node = hooked.engine != nullptr
                                 ? hooked.engine->GetScene().FindByPath(hooked.key.c_str())
                                 : nullptr;
    if (node == nullptr) {
        return nullptr;
    }
    hooked.position[0] = node->Position().x;
    hooked.position[1] = node->Position().z;
    return hooked.position;
}

// The screen rectangle of the interface element at the path the page wrote with
// lapidary_hook_key, and whether it shows; null when there is no such element.
EMSCRIPTEN_KEEPALIVE const float* lapidary_hook_ui_rect() {
    host::Hooked& hooked = host::Current();
    if (hooked.engine == nullptr) {
        return nullptr;
    }
    const host::Node* node = hooked.engine->GetScene().FindByPath(hooked.key.c_str());
    const auto* rect = node != nullptr ? node->GetComponent<host::UiRect>() : nullptr;
    if (rect == nullptr) {
        return nullptr;
    }
    const host::UiRect::Rect area = rect->ScreenRect(hooked.engine->Screen().size);
    // Visibility travels as the first float, so a hidden element still reports its rectangle. Null
    // is kept for a missing node or one without a UiRect.
    const float values[5] = {node->ActiveInHierarchy() ? 1.0f : 0.0f, area.min.x, area.min.y,
                             area.max.x, area.max.y};
    std::copy(values, values + 5, hooked.rect);
    return hooked.rect;
}

EMSCRIPTEN_KEEPALIVE const double* lapidary_hook_frame_stats() {
    host::Hooked& hooked = host::Current();
    std::vector<double> times;
    if (hooked.runner != nullptr) {
        // A copy, since the runner drops its oldest time from the front and sorting its own list
        // would lose that order.
        times = hooked.runner->FrameTimes();
    }
    std::sort(times.begin(), times.end());
    const std::size_t n = times.size();
    hooked.stats[0] = static_cast<double>(n);
    // With 600 times the median is entry 300 and p99 entry 594 of the sorted list; with one time
    // both are entry 0. For an even count this takes the upper of the two middle values.
    hooked.stats[1] = n ? times[n / 2] : 0.0;
    hooked.stats[2] = n ? times[std::min(n - 1, n * 99 / 100)] : 0.0;
    return hooked.stats;
}

EMSCRIPTEN_KEEPALIVE const double* lapidary_hook_render_stats() {
    host::Hooked& hooked = host::Current();
    const host::RenderStats* stats = hooked.runner ? hooked.runner->LastFrameStats() : nullptr;
    // Without stats the held values go back as they are, so the page always has six doubles to
    // read.
    if (stats != nullptr) {
        const double values[6] = {
            static_cast<double>(stats->glCalls),         static_cast<double>(stats->stateCalls),
            static_cast<double>(stats->stateCallsSaved), static_cast<double>(stats->drawCalls),
            static_cast<double>(stats->triangles),       stats->fragmentsPerPixel};
        std::copy(values, values + 6, hooked.render);
    }
    return hooked.render;
}

}  // extern "C"
