#pragma once
#include <glm/glm.hpp>
#include <vector>

#include "host/scene/field_codec.h"
#include "host/scene/node_ref.h"

// A floor rectangle (x, z) the camera's followed point may lie in, so that the view stays on
// the playable floor instead of showing the empty ground around the halls. An area with a
// `whileActive` node counts only while that node is active (the content of a hall, which
// stays inactive until the hall is bought); one without counts always.
struct CameraFollowArea {
    host::NodeRef whileActive;
    glm::vec2 min{0};
    glm::vec2 max{0};

    static void Describe(host::Fields<CameraFollowArea>& fields) {
        fields.Add("whileActive", &CameraFollowArea::whileActive);
        fields.Add("min", &CameraFollowArea::min);
        fields.Add("max", &CameraFollowArea::max);
    }

    bool Counts() const;
    // The nearest point of the areas that count; the point itself when none counts.
    static glm::vec2 Clamp(const std::vector<CameraFollowArea>& areas, glm::vec2 point);
};
