#pragma once
#include <glm/glm.hpp>
#include <string>

#include "host/scene/component.h"
#include "host/scene/field_codec.h"

namespace host {

// A text label, centred on its element's rectangle unless aligned otherwise.
class UiText : public Component {
public:
    std::string text;
    float fontSize = 28;
    glm::vec4 color{1, 1, 1, 1};
    glm::vec2 alignment{0.5f, 0.5f};  // 0 left/top, 1 right/bottom
    bool outline = true;

    static void Describe(Fields<UiText>& fields) {
        fields.Add("text", &UiText::text);
        fields.Add("fontSize", &UiText::fontSize);
        fields.Add("color", &UiText::color);
        fields.Add("alignment", &UiText::alignment);
        fields.Add("outline", &UiText::outline);
    }
};

}  // namespace host
