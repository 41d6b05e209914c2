#pragma once

#include <glm/glm.hpp>

namespace host {

struct RenderFrame;

// What the window and the page show while progress cannot be written.
inline constexpr const char* kNotSavingText = "progress is not being saved";

// A red strip along the bottom edge, clear of the money counter and the joystick's usual
// place at the centre.
void AddNotSavingBanner(RenderFrame& frame, glm::vec2 screen);

}  // namespace host
