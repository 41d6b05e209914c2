#pragma once
#include <glm/glm.hpp>
#include <optional>
#include <vector>

#include "host/app/engine_module.h"
#include "host/input/input_state.h"
#include "host/scene/node_ref.h"

namespace host {

class Engine;
class UiButton;
class Joystick;

// Turns the raw input of a frame into what the scene reads: the joystick readings (floating
// stick, keys, gamepad, or a script's override) and clicks on UI buttons.
class InputModule : public EngineModule {
public:
    explicit InputModule(Engine& engine);

    // The window's input of this frame; headless runs leave it empty.
    InputState& State() { return state; }
    // A scripted stick reading that replaces the player's input while set.
    void SetOverride(std::optional<glm::vec2> reading) { override = reading; }
    const std::optional<glm::vec2>& Override() const { return override; }
    // A tap at a window point from a program (the player bot), pressed and released in the
    // next frame's input pass and resolved by the same hit test as the mouse's. It leaves
    // State() alone, so it never reads as the person's own input.
    void Tap(glm::vec2 point) { pendingTap = point; }

    void BeforeUpdates(float dt) override;

    // The live joysticks of the scene, kept here so that no frame has to search for them.
    void Register(Joystick& joystick);
    void Unregister(Joystick& joystick);
    const std::vector<Joystick*>& Joysticks() const { return joysticks; }

    // The topmost interactable button under a window point.
    UiButton* ButtonAt(glm::vec2 point) const;

private:
    glm::vec2 StickFromDevices();
    void HandleButtons(const InputState::Pointer& pointer);

    Engine& engine;
    InputState state;
    std::optional<glm::vec2> override;
    std::optional<glm::vec2> pendingTap;
    bool dragging = false;
    glm::vec2 dragOrigin{0};
    ComponentRef<UiButton> pressedButton;
    std::vector<Joystick*> joysticks;
};

}  // namespace host
