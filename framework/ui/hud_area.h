#pragma once
#include <glm/glm.hpp>
#include <vector>

#include "host/scene/component.h"
#include "host/scene/field_codec.h"
#include "host/scene/instance_set.h"
#include "host/scene/node_ref.h"
#include "host/ui/screen_info.h"
#include "host/ui/ui_rect.h"

namespace Ravlo {

// Marks an element of the interface's fixed strip (the money counter, the gear): what hangs
// over the world (table labels, crafting rings, bubbles) keeps off it, so neither hides the
// other.
class HudArea : public host::Component {
public:
    // The shown strip elements of that engine's game.
    static host::InstanceSet<HudArea>& Hashset(host::Engine& engine);

    static void Describe(host::Fields<HudArea>&) {}

    void OnEnable() override;
    void OnDisable() override;

    // A margin (left, top, right, bottom pixels) grown by the screen's unsafe edges.
    static glm::vec4 SafeMargin(const host::ScreenInfo& screen, glm::vec4 margin);
    // Where an element whose pivot would land on `at` goes instead: below every shown strip
    // element it would overlap. `extent` is its drawn size.
    static glm::vec2 PushBelow(host::Engine& engine, glm::vec2 at, glm::vec2 extent,
                               glm::vec2 pivot, glm::vec2 screenSize);
    // The shown strip elements' rectangles, in the order PushBelow meets them. A pass that
    // places many marks and moves nothing of the strip lays the strip out once.
    static std::vector<host::UiRect::Rect> Strip(host::Engine& engine, glm::vec2 screenSize);
    static glm::vec2 PushBelow(const std::vector<host::UiRect::Rect>& strip, glm::vec2 at,
                               glm::vec2 extent, glm::vec2 pivot);

private:
    // Below one strip element, if the mark would overlap it.
    static glm::vec2 PushBelow(const host::UiRect::Rect& hud, glm::vec2 at, glm::vec2 extent,
                               glm::vec2 pivot);
    // Every world mark asks for the strip's rects every frame: the element's own is looked for
    // again only once it is gone.
    const host::UiRect* Rect() const;
    mutable host::ComponentRef<host::UiRect> rect;
};

}  // namespace Ravlo
