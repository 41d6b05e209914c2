#pragma once
#include <glm/glm.hpp>

#include "host/physics/physics_id.h"
#include "host/scene/component.h"
#include "host/scene/field_codec.h"

namespace host {

// A box or circle on the floor plane, solid or a trigger volume. Without a Rigidbody on its
// node or an ancestor it is static. A solid static box is carved out of the walkable mesh
// unless `navCarve` is off (hall covers block the player, not the mesh).
class Collider : public Component {
public:
    glm::vec3 center{0};
    bool isTrigger = false;
    bool navCarve = true;

    void OnEnable() override;
    void OnDisable() override;

    ColliderId colliderId;  // in the physics world; none while not live
    BodyId ownBodyId;       // the static body made for a collider without a Rigidbody

protected:
    template <class T>
    static void DescribeCollider(Fields<T>& fields) {
        fields.Add("center", &Collider::center);
        fields.Add("isTrigger", &Collider::isTrigger);
        fields.Add("navCarve", &Collider::navCarve);
    }
};

class BoxCollider : public Collider {
public:
    glm::vec3 size{1, 1, 1};
    static void Describe(Fields<BoxCollider>& fields) {
        DescribeCollider(fields);
        fields.Add("size", &BoxCollider::size);
    }
};

class SphereCollider : public Collider {
public:
    float radius = 0.5f;
    static void Describe(Fields<SphereCollider>& fields) {
        DescribeCollider(fields);
        fields.Add("radius", &SphereCollider::radius);
    }
};

}  // namespace host
