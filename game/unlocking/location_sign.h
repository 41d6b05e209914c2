#pragma once
#include <glm/glm.hpp>
#include <optional>

#include "game/world/indicator_follow.h"
#include "host/scene/component.h"
#include "host/scene/field_codec.h"
#include "host/scene/node_ref.h"
#include "host/ui/ui_label.h"
#include "host/ui/ui_rect.h"

class UnlockLocationComponent;

// The sign on a closed location (a padlock and what is left to pay), so the covered hall
// reads as a room to buy. A UI element on a world node, placed over its node after the camera
// has moved for the frame; it goes with the cover when the location opens.
class LocationSign : public host::Component {
public:
    host::ComponentRef<UnlockLocationComponent> location;
    host::ComponentRef<host::UiLabel> price;
    glm::vec4 screenMargin{8, 8, 8, 8};  // pixels: left, top, right, bottom
    float reach = 240;          // pixels off the screen within which the sign is pinned to the edge
    float minViewScale = 0.5f;  // the least a far fixed view shrinks the sign to, as bubbles

    static void Describe(host::Fields<LocationSign>& fields) {
        fields.Add("location", &LocationSign::location);
        fields.Add("price", &LocationSign::price);
        fields.Add("screenMargin", &LocationSign::screenMargin);
        fields.Add("reach", &LocationSign::reach);
        fields.Add("minViewScale", &LocationSign::minViewScale);
    }

    void LateUpdate() override;

private:
    void Place(host::UiRect& rect, const std::optional<glm::vec2>& point,
               glm::vec2 screenSize) const;
    void ShowPrice();
    // The node's element, looked for again only once it is gone: components are only ever
    // added after it, so it stays the first.
    host::UiRect* Rect();

    host::ComponentRef<host::UiRect> ownRect;
    int shown = -1;  // the text is rewritten only when the price moves
    IndicatorFollow follow;
    IndicatorFollow::Rest rest;  // placed again only when the view or the sign moves
};
