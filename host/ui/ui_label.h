#pragma once
#include <glm/glm.hpp>
#include <string>

#include "host/scene/component.h"
#include "host/scene/field_codec.h"

namespace host {

// A text label, centred on its element's rectangle unless aligned otherwise.
class UiLabel : public Component {
public:
    std::string text;
    float fontSize = 28;
    glm::vec4 color{1, 1, 1, 1};
    glm::vec2 alignment{0.5f, 0.5f};  // 0 left/top, 1 right/bottom
    bool outline = true;

    static void Describe(Fields<UiLabel>& fields) {
        fields.Add("text", &UiLabel::text);
        fields.Add("fontSize", &UiLabel::fontSize);
        fields.Add("color", &UiLabel::color);
        fields.Add("alignment", &UiLabel::alignment);
        fields.Add("outline", &UiLabel::outline);
    }
};

}  // namespace host
