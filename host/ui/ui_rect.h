#pragma once
#include <cstddef>
#include <glm/glm.hpp>

#include "host/scene/component.h"
#include "host/scene/field_codec.h"

namespace host {

// Where a UI element sits on the screen, in window pixels. The element's rectangle is placed
// relative to its parent's (the screen for the top element): `anchor` picks a point of the
// parent rectangle (0..1, top-left origin), `position` offsets from it, `pivot` is the point
// of the element that lands there. With `stretch` the element fills its parent, inset by
// `position` (left/top) and `size` (right/bottom). A node's scale shrinks or grows its
// element about its pivot, and with it everything inside (pop-in animations scale panels);
// inside a parent element, its local position moves it by that many pixels, x right and y
// down (shakes).
class UiRect : public Component {
public:
    glm::vec2 anchor{0.5f, 0.5f};
    glm::vec2 pivot{0.5f, 0.5f};
    glm::vec2 position{0, 0};
    glm::vec2 size{100, 100};
    bool stretch = false;

    static void Describe(Fields<UiRect>& fields);

    struct Rect {
        glm::vec2 min{0};
        glm::vec2 max{0};
        bool Contains(glm::vec2 point) const {
            return point.x >= min.x && point.y >= min.y && point.x <= max.x && point.y <= max.y;
        }
        glm::vec2 Center() const { return (min + max) * 0.5f; }
    };
    // The rectangle on a screen of the given size.
    Rect ScreenRect(glm::vec2 screenSize) const;
    // How much larger than laid out the element is drawn: its own scale (unless it
    // stretches) times that of every element above it.
    glm::vec2 ScreenScale() const;
    // The same two for a walk down the tree that knows the parent element's rectangle and
    // scale already (`parent` null: the element is a top one, on a screen of `screenSize`).
    Rect RectIn(const Rect* parent, glm::vec2 parentScale, glm::vec2 screenSize) const;
    glm::vec2 ScaleIn(glm::vec2 parentScale, bool hasParent) const;
    // Places the element so that its pivot lands on a screen point (world-following UI).
    void SetScreenPosition(glm::vec2 point, glm::vec2 screenSize);

private:
    // The element of the parent node, if it has one.
    const UiRect* ParentElement() const;
    // The rectangle and scale together, one step per element above.
    void Layout(glm::vec2 screenSize, Rect& rect, glm::vec2& scale) const;

    struct ParentCache {
        NodeRef node;
        ComponentRef<UiRect> rect;
        std::size_t components = 0;
        bool hadRect = false;
    };
    mutable ParentCache parentCache;
};

}  // namespace host
