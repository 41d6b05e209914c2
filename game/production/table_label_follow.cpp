/*
 * Keeps a slot label over its world point, once per frame after the regular updates. LateUpdate
 * projects the point, pushes it clear of the HUD, tests it against the safe area and only then
 * shows and moves the label. The last view and pose are remembered so that an unchanged frame ends
 * early.
 */
#include "game/production/table_label_follow.h"

#include "framework/ui/hud_area.h"
#include "game/production/table_component.h"
#include "host/app/engine.h"
#include "host/scene/node.h"

void TableLabelFollow::Start() {
    host::Node& node = GetNode();
    label = node.GetComponent<host::UiLabel>();
    rect = node.GetComponent<host::UiRect>();
    table = node.GetComponentInParent<TableComponent>();
}

void TableLabelFollow::LateUpdate() {
    host::UiLabel* text = label.Get();
    host::UiRect* area = rect.Get();
    if (text == nullptr || area == nullptr) {
        return;
    }
    const TableComponent* owner = table.Get();
    // A label with no table above it counts as open and so follows its point all the time.
    const bool open = owner == nullptr || owner->GetStatus();
    const host::Camera* camera = follow.MainCamera(GetScene());
    const glm::vec2 screenSize = GetEngine().Screen().size;
    const std::uint64_t pose = GetNode().TransformVersion();
    const IndicatorFollow::ViewKey view = IndicatorFollow::KeyOf(camera, screenSize);
    // A still view over a still table leaves the label where it is.
    if (open && text->Enabled() && rest.Holds(view, pose)) {
        return;
    }
    const auto point = open ? IndicatorFollow::Project(camera, GetNode().Position()) : std::nullopt;
    rest.settled = point.has_value();
    rest.view = view;
    // Stored for a hidden label too, but the early return also asks for an enabled one, so a
    // hidden label is tested afresh each frame.
    rest.pose = pose;
    // Off the money counter and the gear: the back row's labels stand just under them. A label
    // the safe area would cut shows not at all.
    std::optional<glm::vec2> placed;
    if (point) {
        const glm::vec2 extent = area->size * area->ScreenScale();
        const glm::vec2 at =
            Ravlo::HudArea::PushBelow(GetEngine(), *point, extent, area->pivot, screenSize);
        const host::ScreenInfo& screen = GetEngine().Screen();
        // The pivot is a share of the size: at x 300, width 100 and pivot 0.5 the label spans 250
        // to 350.
        const glm::vec2 min = at - area->pivot * extent;
        const glm::vec2 max = min + extent;
        if (glm::all(glm::greaterThanEqual(min, screen.safeMin)) &&
            glm::all(glm::lessThanEqual(max, screen.safeMax))) {
            placed = at;
        }
    }
    if (text->Enabled() != placed.has_value()) {
        text->SetEnabled(placed.has_value());
    }
    if (placed) {
        area->SetScreenPosition(*placed, screenSize);
    }
}

LAPIDARY_REGISTER_COMPONENT(TableLabelFollow, "TableLabelFollow")
