#pragma once
#include <glm/glm.hpp>

#include "host/scene/component.h"
#include "host/scene/field_codec.h"

namespace host {

// A short burst of glints around its node, drawn for `lifetime` seconds after the node
// appears (effect templates carry one; the effect system removes the node afterwards).
class SparkleBurst : public Component {
public:
    int kind = 0;  // 0 star, 1 diamond, 2 soft glow, 3 cross burst
    int count = 10;
    float radius = 0.6f;
    float lifetime = 0.8f;
    glm::vec4 color{1, 0.9f, 0.5f, 1};

    static void Describe(Fields<SparkleBurst>& fields) {
        fields.Add("kind", &SparkleBurst::kind);
        fields.Add("count", &SparkleBurst::count);
        fields.Add("radius", &SparkleBurst::radius);
        fields.Add("lifetime", &SparkleBurst::lifetime);
        fields.Add("color", &SparkleBurst::color);
    }
    void OnEnable() override;
    void OnDisable() override;
    double startTime = 0;
};

}  // namespace host
