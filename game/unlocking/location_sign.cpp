#include "unlocking/location_sign.h"

#include <string>

#include "host/app/engine.h"
#include "host/scene/node.h"
#include "indicators/bubble_ui_system.h"
#include "unlocking/unlock_location_component.h"

void LocationSign::LateUpdate() {
    auto* rect = GetNode().GetComponent<host::UiRect>();
    if (rect == nullptr) {
        return;
    }
    const auto point =
        IndicatorFollow::Project(follow.MainCamera(GetScene()), GetNode().Position());
    const glm::vec2 screenSize = GetEngine().Screen().size;
    // Behind the camera the sign has nowhere to be: parked off the screen. Otherwise it stays
    // whole on the screen, at the edge nearest its place while that is out of view, so the
    // closed hall keeps saying what it costs.
    rect->SetScreenPosition(
        point ? BubbleUISystem::Placement(glm::clamp(*point, glm::vec2(0), screenSize),
                                          glm::vec2(0), rect->size * rect->ScreenScale(),
                                          rect->pivot, screenMargin, screenSize)
              : IndicatorFollow::parkingPoint,
        screenSize);
    const UnlockLocationComponent* owner = location.Get();
    host::UiLabel* label = price.Get();
    if (owner == nullptr || label == nullptr || owner->GetPrice() == shown) {
        return;
    }
    shown = owner->GetPrice();
    label->text = std::to_string(shown);
}

LAPIDARY_REGISTER_COMPONENT(LocationSign, "LocationSign")
