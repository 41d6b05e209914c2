#pragma once
#include <glm/glm.hpp>

#include "host/scene/component.h"
#include "host/scene/field_codec.h"

namespace host {

// A walkable floor rectangle at its node (size in x and z, centred), part of the walkable
// mesh even while its node is inactive (a closed hall's floor is walkable once it opens).
class WalkableSurface : public Component {
public:
    glm::vec2 size{10, 10};
    static void Describe(Fields<WalkableSurface>& fields) {
        fields.Add("size", &WalkableSurface::size);
    }
};

}  // namespace host
