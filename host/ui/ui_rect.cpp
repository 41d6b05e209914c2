#include "host/ui/ui_rect.h"

#include "host/scene/node.h"

namespace host {

void UiRect::Describe(Fields<UiRect>& fields) {
    fields.Add("anchor", &UiRect::anchor);
    fields.Add("pivot", &UiRect::pivot);
    fields.Add("position", &UiRect::position);
    fields.Add("size", &UiRect::size);
    fields.Add("stretch", &UiRect::stretch);
}

UiRect::Rect UiRect::ScreenRect(glm::vec2 screenSize) const {
    Rect parentRect{{0, 0}, screenSize};
    if (Node* parentNode = GetNode().Parent()) {
        if (auto* parentUi = parentNode->GetComponent<UiRect>()) {
            parentRect = parentUi->ScreenRect(screenSize);
        }
    }
    if (stretch) {
        return {parentRect.min + position, parentRect.max - size};
    }
    const glm::vec2 scale = glm::vec2(GetNode().LocalScale());
    const glm::vec2 scaled = size * scale;
    const glm::vec2 at = parentRect.min + (parentRect.max - parentRect.min) * anchor + position;
    const glm::vec2 min = at - scaled * pivot;
    return {min, min + scaled};
}

void UiRect::SetScreenPosition(glm::vec2 point, glm::vec2 screenSize) {
    Rect parentRect{{0, 0}, screenSize};
    if (Node* parentNode = GetNode().Parent()) {
        if (auto* parentUi = parentNode->GetComponent<UiRect>()) {
            parentRect = parentUi->ScreenRect(screenSize);
        }
    }
    position = point - (parentRect.min + (parentRect.max - parentRect.min) * anchor);
}

}  // namespace host

LAPIDARY_REGISTER_COMPONENT(host::UiRect, "UiRect")
