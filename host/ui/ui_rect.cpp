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
    glm::vec2 inherited(1);
    glm::vec2 moved(0);
    if (Node* parentNode = GetNode().Parent()) {
        if (auto* parentUi = parentNode->GetComponent<UiRect>()) {
            parentRect = parentUi->ScreenRect(screenSize);
            inherited = parentUi->WorldScale();
            moved = glm::vec2(GetNode().LocalPosition());
        }
    }
    if (stretch) {
        return {parentRect.min + position * inherited, parentRect.max - size * inherited};
    }
    const glm::vec2 scaled = size * inherited * glm::vec2(GetNode().LocalScale());
    const glm::vec2 at = parentRect.min + (parentRect.max - parentRect.min) * anchor +
                         (position + moved) * inherited;
    const glm::vec2 min = at - scaled * pivot;
    return {min, min + scaled};
}

glm::vec2 UiRect::WorldScale() const {
    glm::vec2 scale(GetNode().LocalScale());
    for (const Node* at = GetNode().Parent(); at != nullptr; at = at->Parent()) {
        const auto* ui = at->GetComponent<UiRect>();
        if (ui == nullptr) {
            break;
        }
        scale *= glm::vec2(at->LocalScale());
    }
    return scale;
}

void UiRect::SetScreenPosition(glm::vec2 point, glm::vec2 screenSize) {
    Rect parentRect{{0, 0}, screenSize};
    glm::vec2 inherited(1);
    glm::vec2 moved(0);
    if (Node* parentNode = GetNode().Parent()) {
        if (auto* parentUi = parentNode->GetComponent<UiRect>()) {
            parentRect = parentUi->ScreenRect(screenSize);
            inherited = parentUi->WorldScale();
            moved = glm::vec2(GetNode().LocalPosition());
        }
    }
    // The inverse of ScreenRect's placement; an element inside one scaled to nothing stays.
    if (inherited.x == 0 || inherited.y == 0) {
        return;
    }
    position =
        (point - (parentRect.min + (parentRect.max - parentRect.min) * anchor)) / inherited - moved;
}

}  // namespace host

LAPIDARY_REGISTER_COMPONENT(host::UiRect, "UiRect")
