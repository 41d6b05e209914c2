#pragma once
#include <glm/glm.hpp>
#include <string>
#include <vector>

#include "host/scene/component.h"
#include "host/scene/field_codec.h"

// A hall's own colours over the pieces every hall is built from: its floors and walls are
// tinted, so that a second hall is not a copy of the first. A tint, not a mesh of its own,
// keeps each piece in the draw it shares with the first hall's. Whatever the hall holds at
// start, shown or not yet, is dressed once.
class HallLook : public host::Component {
public:
    struct Paint {
        std::string mesh;
        glm::vec4 tint{1};

        static void Describe(host::Fields<Paint>& fields) {
            fields.Add("mesh", &Paint::mesh);
            fields.Add("tint", &Paint::tint);
        }
    };

    std::vector<Paint> paints;

    static void Describe(host::Fields<HallLook>& fields) {
        fields.Add("paints", &HallLook::paints);
    }

    void Awake() override;
};
