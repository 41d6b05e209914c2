#pragma once
#include <glm/glm.hpp>
#include <vector>

#include "game/world/editor_visibility.h"
#include "host/scene/component.h"
#include "host/scene/field_codec.h"
#include "host/scene/node_ref.h"
#include "host/ui/ui_image.h"
#include "host/ui/ui_label.h"

// The writable parts of a bubble template; the system writes element 0 of each list.
class BubbleUIComponent : public host::Component {
public:
    const std::vector<host::ComponentRef<host::UiLabel>>& Texts() const { return texts; }
    const std::vector<host::ComponentRef<host::UiImage>>& Images() const { return images; }
    host::Node* Padlock() const { return padlock.Get(); }

    static void Describe(host::Fields<BubbleUIComponent>& fields) {
        fields.Add("visibility", &BubbleUIComponent::visibility);
        fields.Add("texts", &BubbleUIComponent::texts);
        fields.Add("images", &BubbleUIComponent::images);
        fields.Add("screenOffset", &BubbleUIComponent::screenOffset);
        fields.Add("padlock", &BubbleUIComponent::padlock);
    }

    InspectorType visibility = InspectorType::User;
    std::vector<host::ComponentRef<host::UiLabel>> texts;
    std::vector<host::ComponentRef<host::UiImage>> images;
    // Pixels from the target's screen point to the bubble's pivot: a price bubble hangs below
    // its zone, clear of the player who stands in it.
    glm::vec2 screenOffset{0};
    // Drawn from interface pieces in the icon's place, for what is bought whole behind a lock
    // (a hall): no single mesh reads as a room at that size.
    host::NodeRef padlock;
};
