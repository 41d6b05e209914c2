#pragma once
#include <glm/glm.hpp>
#include <string>

#include "host/scene/field_codec.h"

// A picture a UI image can be switched to: what it draws and its colour.
struct UIPicture {
    std::string sprite;
    glm::vec4 color{1, 1, 1, 1};

    static void Describe(host::Fields<UIPicture>& fields) {
        fields.Add("sprite", &UIPicture::sprite);
        fields.Add("color", &UIPicture::color);
    }
};
