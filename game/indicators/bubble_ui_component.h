#pragma once
#include <vector>

#include "host/scene/component.h"
#include "host/scene/field_codec.h"
#include "host/ui/ui_image.h"
#include "host/ui/ui_label.h"
#include "world/editor_visibility.h"

// The writable parts of a bubble template; the system writes element 0 of each list.
class BubbleUIComponent : public host::Component {
public:
    const std::vector<host::ComponentRef<host::UiLabel>>& Texts() const { return texts; }
    const std::vector<host::ComponentRef<host::UiImage>>& Images() const { return images; }

    static void Describe(host::Fields<BubbleUIComponent>& fields) {
        fields.Add("visibility", &BubbleUIComponent::visibility);
        fields.Add("texts", &BubbleUIComponent::texts);
        fields.Add("images", &BubbleUIComponent::images);
    }

    InspectorType visibility = InspectorType::User;
    std::vector<host::ComponentRef<host::UiLabel>> texts;
    std::vector<host::ComponentRef<host::UiImage>> images;
};
