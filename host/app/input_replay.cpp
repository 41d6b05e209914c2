/*
 * Puts one recorded frame into the engine per call of Apply. Input and screen are set before the
 * resize is raised and buttons are clicked, so their handlers find this frame's values.
 */
#include "host/app/input_replay.h"

#include "host/app/engine.h"
#include "host/core/printable.h"
#include "host/input/input_module.h"
#include "host/ui/ui_button.h"

namespace host {

bool InputReplay::Apply(Engine& engine, float* dt, std::string* error) {
    // Finished() has to be false, as the index is not checked. `next` moves on at once, so the
    // message below counts frames from 1.
    const InputRecord::Frame& frame = record.frames[next++];
    *dt = frame.dt;
    InputState& input = engine.Input().State();
    // Kept across the overwrite, because the record does not carry it.
    const bool menuShown = input.menuShown;
    input = frame.input;
    input.menuShown = menuShown;
    engine.Screen() = frame.screen;
    if (frame.resized) {
        engine.ScreenResized().Dispatch();
    }
    for (const std::string& path : frame.clicks) {
        Node* node = engine.GetScene().FindByPath(path);
        auto* button = node != nullptr ? node->GetComponent<UiButton>() : nullptr;
        if (button == nullptr) {
            *error = "the replay of " + name + " went another way: at frame " +
                     std::to_string(next) + " there is no button '" + Printable(path) +
                     "' to click";
            return false;
        }
        button->Click();
    }
    engine.Input().SetOverride(frame.stick);
    return true;
}

}  // namespace host
