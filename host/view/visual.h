#pragma once
#include <glm/glm.hpp>
#include <string>

#include "host/scene/component.h"
#include "host/scene/field_codec.h"

namespace host {

struct MeshData;

// What the renderer draws at a node: a mesh of the mesh library by key ("WorkTable",
// "Gold", ...), tinted, with a soft round contact shadow of the given radius (0: none).
// `scroll` moves the mesh along its forward in a loop (conveyor belts). An `overlay` mesh is
// drawn after everything else, the UI included, so that nothing hides it (guidance arrows).
class Visual : public Component {
public:
    std::string mesh;
    glm::vec4 tint{1, 1, 1, 1};
    float shadowRadius = 0;
    float scroll = 0;
    bool overlay = false;
    // Multiplies the drawn mesh about the node's origin and nothing else: colliders, children
    // and all the game reads of the node keep the node's own scale (pop-in animations).
    glm::vec3 displayScale{1, 1, 1};

    static void Describe(Fields<Visual>& fields) {
        fields.Add("mesh", &Visual::mesh);
        fields.Add("tint", &Visual::tint);
        fields.Add("shadowRadius", &Visual::shadowRadius);
        fields.Add("scroll", &Visual::scroll);
        fields.Add("overlay", &Visual::overlay);
    }
    void OnEnable() override;
    void OnDisable() override;

    // The library's mesh for `mesh` (nullptr for none), looked up again only when the key
    // changes.
    const MeshData* Mesh() const;

private:
    mutable std::string resolvedKey;
    mutable const MeshData* resolved = nullptr;
    mutable bool resolvedOnce = false;
};

}  // namespace host
