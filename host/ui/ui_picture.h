#pragma once
#include <glm/glm.hpp>
#include <string>

#include "host/scene/field_codec.h"
#include "host/ui/ui_image.h"

namespace host {

// A picture an image can be switched to: what to draw and its tint, set in data as
// {"sprite": "panel", "color": [r, g, b, a]}.
struct UiPicture {
    std::string sprite;
    glm::vec4 color{1, 1, 1, 1};

    static void Describe(Fields<UiPicture>& fields) {
        fields.Add("sprite", &UiPicture::sprite);
        fields.Add("color", &UiPicture::color);
    }

    // Shows this picture on the image; called every frame by some panels, so it copies
    // nothing that is already in place.
    void ShowOn(UiImage& image) const {
        if (image.sprite != sprite) {
            image.sprite = sprite;
        }
        image.color = color;
    }
};

}  // namespace host
