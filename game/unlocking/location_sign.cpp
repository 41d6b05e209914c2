#include "game/unlocking/location_sign.h"

#include <string>

#include "framework/ui/hud_area.h"
#include "game/indicators/bubble_ui_system.h"
#include "game/unlocking/unlock_location_component.h"
#include "host/app/engine.h"
#include "host/scene/node.h"

host::UiRect* LocationSign::Rect() {
    if (host::UiRect* kept = ownRect.Get()) {
        return kept;
    }
    host::UiRect* found = GetNode().GetComponent<host::UiRect>();
    ownRect = host::ComponentRef<host::UiRect>(found);
    return found;
}

void LocationSign::LateUpdate() {
    host::UiRect* const element = Rect();
    if (element == nullptr) {
        return;
    }
    const host::Camera* camera = follow.MainCamera(GetScene());
    // Through the overview it shrinks with the bubbles beside it, so neither hides the other.
    const float scale = BubbleUISystem::ViewScale(camera, minViewScale);
    if (GetNode().LocalScale() != glm::vec3(scale)) {
        GetNode().SetLocalScale(glm::vec3(scale));
    }
    const glm::vec2 screenSize = GetEngine().Screen().size;
    const std::uint64_t pose = GetNode().TransformVersion();
    const IndicatorFollow::ViewKey view = IndicatorFollow::KeyOf(camera, screenSize);
    if (!rest.Holds(view, pose)) {
        Place(*element, IndicatorFollow::Project(camera, GetNode().Position()), screenSize);
        rest.settled = true;
        rest.view = view;
        rest.pose = pose;
    }
    ShowPrice();
}

void LocationSign::Place(host::UiRect& rect, const std::optional<glm::vec2>& point,
                         glm::vec2 screenSize) const {
    const glm::vec2 extent = rect.size * rect.ScreenScale();
    // Behind the camera, or far off the screen, the sign is parked out of view; nearer, it
    // stays whole at the edge, so the closed hall says what it costs while the player is by it.
    glm::vec2 placed = IndicatorFollow::parkingPoint;
    if (point) {
        const glm::vec4 margin = Ravlo::HudArea::SafeMargin(GetEngine().Screen(), screenMargin);
        const glm::vec2 inView = Ravlo::HudArea::PushBelow(
            GetEngine(),
            BubbleUISystem::Placement(*point, glm::vec2(0), extent, rect.pivot, margin, screenSize,
                                      glm::vec2(reach)),
            extent, rect.pivot, screenSize);
        const bool kept =
            inView.x >= 0 && inView.y >= 0 && inView.x <= screenSize.x && inView.y <= screenSize.y;
        placed = kept ? inView : IndicatorFollow::parkingPoint;
    }
    rect.SetScreenPosition(placed, screenSize);
}

void LocationSign::ShowPrice() {
    const UnlockLocationComponent* owner = location.Get();
    host::UiLabel* label = price.Get();
    if (owner == nullptr || label == nullptr || owner->GetPrice() == shown) {
        return;
    }
    shown = owner->GetPrice();
    label->text = std::to_string(shown);
}

LAPIDARY_REGISTER_COMPONENT(LocationSign, "LocationSign")
