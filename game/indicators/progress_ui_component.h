/*
 * Gives the progress system the image whose fill it sets each frame. The template names that image
 * through the described fields; Progress() may be null, so the system checks it before filling.
 */
#pragma once
#include "game/world/editor_visibility.h"
#include "host/scene/component.h"
#include "host/scene/field_codec.h"
#include "host/ui/ui_image.h"

// The fillable image of a progress template: full at 1, empty at 0.
class ProgressUIComponent : public host::Component {
public:
    host::UiImage* Progress() const { return image.Get(); }

    static void Describe(host::Fields<ProgressUIComponent>& fields) {
        fields.Add("visibility", &ProgressUIComponent::visibility);
        fields.Add("image", &ProgressUIComponent::image);
    }

    InspectorType visibility = InspectorType::User;
    host::ComponentRef<host::UiImage> image;
};
