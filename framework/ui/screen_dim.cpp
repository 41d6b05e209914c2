#include "framework/ui/screen_dim.h"

#include <algorithm>

#include "host/app/engine.h"
#include "host/scene/node.h"
#include "host/ui/ui_image.h"
#include "host/ui/ui_rect.h"

namespace Ravlo {

void ScreenDim::LateUpdate() {
    auto* rect = GetNode().GetComponent<host::UiRect>();
    auto* image = GetNode().GetComponent<host::UiImage>();
    const host::Node* parent = GetNode().Parent();
    const auto* parentRect = parent != nullptr ? parent->GetComponent<host::UiRect>() : nullptr;
    if (rect == nullptr || image == nullptr || parentRect == nullptr) {
        return;
    }
    const glm::vec2 screen = GetEngine().Screen().size;
    const host::UiRect::Rect area = parentRect->ScreenRect(screen);
    const glm::vec2 scale = parentRect->ScreenScale();
    // Scaled to nothing (the first frame of a pop-in) there is no panel yet to dim for.
    const float grown = std::min(scale.x, scale.y);
    const bool shown = grown > 1e-3f;
    if (image->Enabled() != shown) {
        image->SetEnabled(shown);
    }
    if (!shown) {
        return;
    }
    // Stretched insets count in the parent's scale: these reach the screen's edges from it.
    rect->stretch = true;
    rect->position = -area.min / scale;
    rect->size = (area.max - screen) / scale;
    // The panel's own pop-in scale, not the canvas's, says how far in it is.
    const float popped = std::clamp(GetNode().Parent()->LocalScale().x, 0.0f, 1.0f);
    image->color.a = alpha * popped;
}

}  // namespace Ravlo

LAPIDARY_REGISTER_COMPONENT(Ravlo::ScreenDim, "ScreenDim")
