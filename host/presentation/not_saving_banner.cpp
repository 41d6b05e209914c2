/*
 * Appends a strip and its centred caption to an already built frame, strip first so that the text
 * follows it.
 */
#include "host/presentation/not_saving_banner.h"

#include <algorithm>

#include "host/render/render_frame.h"

namespace host {

void AddNotSavingBanner(RenderFrame& frame, glm::vec2 screen) {
    // At least 24 high: a screen height of 1000 gives 35, 600 gives 24.
    const float height = std::max(24.0f, screen.y * 0.035f);
    UiQuad strip;
    strip.min = {0.0f, screen.y - height};
    strip.max = {screen.x, screen.y};
    strip.color = {0.55f, 0.08f, 0.08f, 0.85f};
    UiText text;
    text.text = kNotSavingText;
    text.anchor = {screen.x * 0.5f, screen.y - height * 0.5f};
    text.pixelSize = height * 0.7f;
    text.color = {1.0f, 1.0f, 1.0f, 1.0f};
    frame.ui.push_back(UiItem{strip});
    frame.ui.push_back(UiItem{text});
}

}  // namespace host
