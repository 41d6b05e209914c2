#pragma once
#include <glm/glm.hpp>
#include <string>

#include "host/scene/component.h"
#include "host/scene/field_codec.h"

namespace host {

enum class FillMethod { None = 0, Horizontal = 1, Radial = 2 };

// A picture on the screen. `sprite` names what to draw: "" or "panel" a plain rounded
// panel, "circle", "ring", "arrow", "coin", "joystick", or "icon:<ItemType name>" for an item
// icon rendered from the item's mesh. The fill shows a part of the picture (progress bars
// and rings).
class UiImage : public Component {
public:
    std::string sprite;
    glm::vec4 color{1, 1, 1, 1};
    FillMethod fillMethod = FillMethod::None;
    float fillAmount = 1;
    float cornerRadius = 12;

    static void Describe(Fields<UiImage>& fields) {
        fields.Add("sprite", &UiImage::sprite);
        fields.Add("color", &UiImage::color);
        fields.Add("fillMethod", &UiImage::fillMethod);
        fields.Add("fillAmount", &UiImage::fillAmount);
        fields.Add("cornerRadius", &UiImage::cornerRadius);
    }
};

}  // namespace host

LAPIDARY_ENUM_NAMES(host::FillMethod, {host::FillMethod::None, "None"},
                    {host::FillMethod::Horizontal, "Horizontal"},
                    {host::FillMethod::Radial, "Radial"})
