/*
 * Works out where an element lies on the screen by resolving the elements above it first. Layout
 * recurses to the top element, then on the way back RectIn places each rectangle inside its
 * parent's and ScaleIn multiplies the scales. Both also serve callers that already hold the
 * parent's results. ParentElement remembers its last lookup in a mutable cache, so even these
 * const methods write to the object.
 */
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

const UiRect* UiRect::ParentElement() const {
    Node* parentNode = GetNode().Parent();
    if (parentNode == nullptr) {
        return nullptr;
    }
    // Bubbles lay themselves out many times a frame: the parent's element is looked for again
    // only when the parent or its components changed.
    const std::size_t components = parentNode->Components().size();
    if (parentCache.node.Get() == parentNode && parentCache.components == components) {
        const UiRect* kept = parentCache.rect.Get();
        // A null reference alone is ambiguous: hadRect tells a parent that had no element, a valid
        // answer, from one whose element has since gone, which calls for a new search.
        if (kept != nullptr || !parentCache.hadRect) {
            return kept;
        }
    }
    UiRect* found = parentNode->GetComponent<UiRect>();
    parentCache.node = NodeRef(parentNode);
    parentCache.rect = ComponentRef<UiRect>(found);
    parentCache.components = components;
    parentCache.hadRect = found != nullptr;
    return found;
}

glm::vec2 UiRect::ScreenScale() const {
    const UiRect* parentUi = ParentElement();
    return parentUi != nullptr ? ScaleIn(parentUi->ScreenScale(), true) : ScaleIn({}, false);
}

glm::vec2 UiRect::ScaleIn(glm::vec2 parentScale, bool hasParent) const {
    // A stretched element takes its size from the parent and the insets, so its own node scale
    // counts neither here nor in RectIn.
    const glm::vec2 own = stretch ? glm::vec2(1) : glm::vec2(GetNode().LocalScale());
    return hasParent ? parentScale * own : own;
}

void UiRect::Layout(glm::vec2 screenSize, Rect& rect, glm::vec2& scale) const {
    if (const UiRect* parentUi = ParentElement()) {
        Rect parentRect;
        glm::vec2 parentScale(1);
        parentUi->Layout(screenSize, parentRect, parentScale);
        // The offsets are measured in the parent's scale; the element's own scale enters only its
        // size and what is passed on to its children.
        rect = RectIn(&parentRect, parentScale, screenSize);
        scale = ScaleIn(parentScale, true);
        return;
    }
    rect = RectIn(nullptr, glm::vec2(1), screenSize);
    scale = ScaleIn({}, false);
}

UiRect::Rect UiRect::ScreenRect(glm::vec2 screenSize) const {
    Rect rect;
    glm::vec2 scale(1);
    Layout(screenSize, rect, scale);
    return rect;
}

UiRect::Rect UiRect::RectIn(const Rect* parent, glm::vec2 parentScale, glm::vec2 screenSize) const {
    const Rect parentRect = parent != nullptr ? *parent : Rect{{0, 0}, screenSize};
    if (parent == nullptr) {
        parentScale = glm::vec2(1);
    }
    // Inside a screen tree a node's position is a pixel offset; a label that follows the
    // world sits on a world node, whose position means metres.
    const glm::vec2 moved =
        parent != nullptr ? glm::vec2(GetNode().LocalPosition()) * parentScale : glm::vec2(0);
    if (stretch) {
        // With a parent spanning 0 to 200, a position of 10 and a size of 20 at scale 1, the
        // element spans 10 to 180.
        return {parentRect.min + position * parentScale + moved,
                parentRect.max - size * parentScale + moved};
    }
    const glm::vec2 scaled = size * glm::vec2(GetNode().LocalScale()) * parentScale;
    // The pivot's screen point. With a parent spanning 0 to 200, anchor 0.5, position 10, size 50
    // and pivot 0.5, it is 110 and the element spans 85 to 135; a node scale of 2 gives 60 to 160
    // about the same point.
    const glm::vec2 at = parentRect.min + (parentRect.max - parentRect.min) * anchor +
                         position * parentScale + moved;
    const glm::vec2 min = at - scaled * pivot;
    return {min, min + scaled};
}

void UiRect::SetScreenPosition(glm::vec2 point, glm::vec2 screenSize) {
    Rect parentRect{{0, 0}, screenSize};
    glm::vec2 parentScale(1);
    if (const UiRect* parentUi = ParentElement()) {
        parentUi->Layout(screenSize, parentRect, parentScale);
    }
    const glm::vec2 offset = point - (parentRect.min + (parentRect.max - parentRect.min) * anchor);
    // Undoes the parent's scale: 60 pixels from the anchor under a scale of 2 is stored as 30. An
    // axis scaled to zero gets 0 instead of a division by zero.
    position = glm::vec2(parentScale.x != 0 ? offset.x / parentScale.x : 0,
                         parentScale.y != 0 ? offset.y / parentScale.y : 0);
}

}  // namespace host

LAPIDARY_REGISTER_COMPONENT(host::UiRect, "UiRect")
