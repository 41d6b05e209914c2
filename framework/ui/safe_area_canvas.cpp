/*
 * Sizes and scales the node's UiRect so that the reference resolution fits the screen's safe area.
 * Awake fits at once; after that Update compares the screen with the three values kept from the
 * last fit and lays out again only when one differs.
 */
#include "framework/ui/safe_area_canvas.h"

#include <algorithm>
#include <cmath>

#include "host/app/engine.h"
#include "host/scene/node.h"
#include "host/ui/ui_rect.h"

namespace Ravlo {

void SafeAreaCanvas::Awake() {
    Fit();
}

// A phone turns and a page's bars come and go without a resize of the window itself: the
// safe area is compared every frame, which costs two comparisons.
void SafeAreaCanvas::Update() {
    FitIfChanged();
}

void SafeAreaCanvas::FitIfChanged() {
    const host::ScreenInfo& screen = GetEngine().Screen();
    if (screen.safeMin != fittedMin || screen.safeMax != fittedMax || screen.size != fittedSize) {
        Fit();
    }
}

float SafeAreaCanvas::ScaleFor(glm::vec2 safeSize) const {
    if (referenceResolution.x <= 0 || referenceResolution.y <= 0) {
        return 1;
    }
    // The tighter axis decides: a 1080 by 1200 safe area against 540 by 960 gives 2 and 1.25, so
    // 1.25 is used and Fit makes the rect 864 by 960 units.
    const float fit =
        std::min(safeSize.x / referenceResolution.x, safeSize.y / referenceResolution.y);
    if (!std::isfinite(fit) || fit <= 0) {
        return 1;
    }
    // std::clamp needs ordered bounds, hence the max when maxScale is set below minScale.
    return std::clamp(fit, minScale, std::max(minScale, maxScale));
}

void SafeAreaCanvas::Fit() {
    const host::ScreenInfo& screen = GetEngine().Screen();
    // Stored before the UiRect look-up, so a node without one does not refit every frame.
    fittedMin = screen.safeMin;
    fittedMax = screen.safeMax;
    fittedSize = screen.size;
    host::UiRect* rect = GetNode().GetComponent<host::UiRect>();
    if (rect == nullptr) {
        return;
    }
    const glm::vec2 safeSize = glm::max(screen.safeMax - screen.safeMin, glm::vec2(1));
    const float scale = ScaleFor(safeSize);
    rect->stretch = false;
    rect->anchor = glm::vec2(0);
    rect->pivot = glm::vec2(0);
    rect->position = screen.safeMin;
    rect->size = safeSize / scale;
    GetNode().SetLocalScale(glm::vec3(scale, scale, 1));
}

}  // namespace Ravlo

LAPIDARY_REGISTER_COMPONENT(Ravlo::SafeAreaCanvas, "SafeAreaCanvas")
