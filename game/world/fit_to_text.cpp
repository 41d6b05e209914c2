/*
 * Computes a pill's width from its label's text length and font size, leaving the height alone.
 */
#include "game/world/fit_to_text.h"

#include <algorithm>

#include "host/scene/node.h"
#include "host/ui/ui_rect.h"

void FitToText::Fit() {
    const host::UiLabel* label = text.Get();
    auto* rect = GetNode().GetComponent<host::UiRect>();
    if (label == nullptr || rect == nullptr) {
        return;
    }
    // With font size 50 and padding 20, "1000" gives 4 x 0.64 x 50 + 20 = 148 pixels; minWidth
    // wins if it is larger.
    const float textWidth = static_cast<float>(label->text.size()) * digitAdvance * label->fontSize;
    rect->size.x = std::max(minWidth, padding + textWidth);
}

void FitToText::Refit(host::UiLabel& label) {
    if (auto* fit = label.GetNode().GetComponentInParent<FitToText>()) {
        fit->Fit();
    }
}

LAPIDARY_REGISTER_COMPONENT(FitToText, "FitToText")
