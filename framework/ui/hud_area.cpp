/*
 * Keeps a per-engine set of the enabled strip elements and moves marks that would cover them. A
 * mark's position passes from one element's rectangle to the next, either straight from the set or
 * from a list laid out beforehand by Strip.
 */
#include "framework/ui/hud_area.h"

#include <algorithm>

#include "host/app/engine.h"
#include "host/scene/node.h"
#include "host/ui/ui_rect.h"

namespace Ravlo {

host::InstanceSet<HudArea>& HudArea::Hashset(host::Engine& engine) {
    return engine.GetContext().Get<host::InstanceSet<HudArea>>();
}

void HudArea::OnEnable() {
    Hashset(GetEngine()).Add(this);
}

void HudArea::OnDisable() {
    Hashset(GetEngine()).Remove(this);
}

glm::vec4 HudArea::SafeMargin(const host::ScreenInfo& screen, glm::vec4 margin) {
    // For size (1000, 600), safeMin (40, 0), safeMax (960, 580) and a margin of 10 on each side,
    // the result is (50, 10, 50, 30).
    return margin + glm::vec4(screen.safeMin, screen.size - screen.safeMax);
}

const host::UiRect* HudArea::Rect() const {
    if (const host::UiRect* kept = rect.Get()) {
        return kept;
    }
    host::UiRect* found = GetNode().GetComponent<host::UiRect>();
    // A failed search leaves the reference empty, so the next call searches again; callers skip an
    // element without a rectangle.
    rect = host::ComponentRef<host::UiRect>(found);
    return found;
}

glm::vec2 HudArea::PushBelow(host::Engine& engine, glm::vec2 at, glm::vec2 extent, glm::vec2 pivot,
                             glm::vec2 screenSize) {
    // Most callers place one mark: laying the strip out here allocates nothing.
    for (const HudArea* area : Hashset(engine).Snapshot()) {
        if (const host::UiRect* rect = area->Rect()) {
            // Each element is tested against the position the one before it left.
            at = PushBelow(rect->ScreenRect(screenSize), at, extent, pivot);
        }
    }
    return at;
}

std::vector<host::UiRect::Rect> HudArea::Strip(host::Engine& engine, glm::vec2 screenSize) {
    std::vector<host::UiRect::Rect> strip;
    for (const HudArea* area : Hashset(engine).Snapshot()) {
        if (const host::UiRect* rect = area->Rect()) {
            strip.push_back(rect->ScreenRect(screenSize));
        }
    }
    return strip;
}

glm::vec2 HudArea::PushBelow(const std::vector<host::UiRect::Rect>& strip, glm::vec2 at,
                             glm::vec2 extent, glm::vec2 pivot) {
    for (const host::UiRect::Rect& hud : strip) {
        at = PushBelow(hud, at, extent, pivot);
    }
    return at;
}

glm::vec2 HudArea::PushBelow(const host::UiRect::Rect& hud, glm::vec2 at, glm::vec2 extent,
                             glm::vec2 pivot) {
    const glm::vec2 min = at - pivot * extent;
    const glm::vec2 max = min + extent;
    // The comparisons are strict, so a mark that merely touches an edge stays put.
    const bool overlaps =
        min.x < hud.max.x && max.x > hud.min.x && min.y < hud.max.y && max.y > hud.min.y;
    if (overlaps) {
        // Moves the mark's top edge onto the element's bottom edge. With hud y from 0 to 60, at.y
        // 50, height 20 and pivot 0.5, min.y is 40, so at.y becomes 70 and the top lies at 60.
        at.y += hud.max.y - min.y;
    }
    return at;
}

}  // namespace Ravlo

LAPIDARY_REGISTER_COMPONENT(Ravlo::HudArea, "HudArea")
