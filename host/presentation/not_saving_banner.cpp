#include "host/presentation/not_saving_banner.h"

#include <algorithm>

#include "host/render/render_frame.h"

namespace host {

void AddNotSavingBanner(RenderFrame& frame, const ScreenInfo& screenInfo) {
    const glm::vec2 screen = screenInfo.size;
    const float bottom = std::min(screen.y, screenInfo.safeMax.y);
    const float height = std::max(24.0f, screen.y * 0.035f);
    // The strip runs on under a home bar to the edge; its words stay above it.
    UiQuad strip;
    strip.min = {0.0f, bottom - height};
    strip.max = {screen.x, screen.y};
    strip.color = {0.55f, 0.08f, 0.08f, 0.85f};
    UiText text;
    text.text = kNotSavingText;
    text.anchor = {(screenInfo.safeMin.x + screenInfo.safeMax.x) * 0.5f, bottom - height * 0.5f};
    text.pixelSize = height * 0.7f;
    text.color = {1.0f, 1.0f, 1.0f, 1.0f};
    frame.ui.push_back(UiItem{strip});
    frame.ui.push_back(UiItem{text});
}

}  // namespace host
