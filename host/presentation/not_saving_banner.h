#pragma once

#include <glm/glm.hpp>

#include "host/ui/screen_info.h"

namespace host {

struct RenderFrame;

// What the window and the page show while progress cannot be written.
inline constexpr const char* kNotSavingText = "progress is not being saved";

// A red strip along the bottom of the safe area, clear of the money counter and the joystick's
// usual place at the centre.
void AddNotSavingBanner(RenderFrame& frame, const ScreenInfo& screen);

}  // namespace host
