/*
 * Carries poses and contacts between scene nodes and the physics world. Adding a body or collider
 * creates it in the world under a key from one growing counter and files an entry under that key,
 * which contact events later bring back. FixedStep pushes moved nodes into the world, steps it,
 * writes dynamic bodies back to their nodes, then hands out contacts. A collider joins the
 * Rigidbody found on its node or above while that is enabled, and otherwise gets a static body of
 * its own; either may come to life first.
 */
#include "host/physics_scene/physics_module.h"

#include <algorithm>
#include <cmath>

#include "host/app/engine.h"
#include "host/core/float_math.h"
#include "host/physics_scene/collider.h"
#include "host/physics_scene/rigidbody.h"

namespace host {
namespace {

// Dynamic leaves the switch rather than returning, so a value outside the enum also ends up as a
// dynamic body.
BodyType ToBodyType(RigidbodyType type) {
    switch (type) {
        case RigidbodyType::Static:
            return BodyType::Static;
        case RigidbodyType::Kinematic:
            return BodyType::Kinematic;
        case RigidbodyType::Dynamic:
            break;
    }
    return BodyType::Dynamic;
}

}  // namespace

PhysicsModule::PhysicsModule(Engine& engine) : engine(engine) {}

PhysicsModule::~PhysicsModule() = default;

// Heading about the vertical axis, in radians: a forward of (0, 0, 1) gives 0 and (1, 0, 0) gives
// pi/2. The forward's height plays no part, so pitch is dropped.
float PhysicsModule::YawOf(const Node& node) {
    const glm::vec3 forward = node.Forward();
    return std::atan2(forward.x, forward.z);
}

void PhysicsModule::AddBody(Rigidbody& body) {
    if (body.bodyId) {
        return;
    }
    Node& node = body.GetNode();
    const std::uint64_t key = nextKey++;
    const glm::vec3 position = node.Position();
    const float yaw = YawOf(node);
    body.bodyId = world.CreateBody(ToBodyType(body.bodyType), position, yaw, key);
    AddEntry(key, {node.Ref(), body.bodyId, body.bodyType == RigidbodyType::Dynamic, position, yaw,
                   node.TransformVersion()});
    // Comes after bodyId is set, because BodyFor hands that id to the colliders being attached.
    AttachColliders(body);
}

void PhysicsModule::AddEntry(std::uint64_t key, const BodyEntry& entry) {
    // std::map never moves its elements, so the pointers kept in bodyOrder and dynamicBodies hold
    // until RemoveEntry erases this one.
    BodyEntry& added = bodies[key] = entry;
    bodyKeys[entry.id] = key;
    // Keys only grow, so appending keeps the lists in key order.
    bodyOrder.push_back(&added);
    if (added.dynamic) {
        dynamicBodies.push_back(&added);
    }
}

void PhysicsModule::RemoveEntry(BodyId id) {
    const auto key = bodyKeys.find(id);
    if (key == bodyKeys.end()) {
        return;
    }
    const auto entry = bodies.find(key->second);
    if (entry != bodies.end()) {
        BodyEntry* removed = &entry->second;
        // Both lists drop the pointer before the map frees the entry. AddEntry put every entry in
        // bodyOrder, so the find succeeds; a body that is not dynamic is absent from the other
        // list, where the erase then covers an empty range.
        bodyOrder.erase(std::find(bodyOrder.begin(), bodyOrder.end(), removed));
        dynamicBodies.erase(std::remove(dynamicBodies.begin(), dynamicBodies.end(), removed),
                            dynamicBodies.end());
        bodies.erase(entry);
    }
    bodyKeys.erase(key);
}

// Picks up colliders that went live before this body did. Those under another Rigidbody further
// down are left to that one.
void PhysicsModule::AttachColliders(Rigidbody& body) {
    for (Collider* collider : body.GetNode().GetComponentsInChildren<Collider>(true)) {
        if (collider->IsActiveAndEnabled() &&
            collider->GetNode().GetComponentInParent<Rigidbody>() == &body) {
            // Drops the static body the collider may have been given while this Rigidbody was
            // disabled; AddCollider would otherwise return early on its old id.
            RemoveCollider(*collider);
            AddCollider(*collider);
        }
    }
}

// Also clears the ids of the colliders on this body, so a later RemoveCollider does not use them
// and AddCollider can place them again. Until then they have no body.
void PhysicsModule::RemoveBody(Rigidbody& body) {
    if (!body.bodyId) {
        return;
    }
    const BodyId id = body.bodyId;
    for (auto entry = colliders.begin(); entry != colliders.end();) {
        if (entry->second.body == id) {
            if (Collider* collider = entry->second.collider.Get()) {
                colliderKeys.erase(collider->colliderId);
                collider->colliderId = ColliderId();
            }
            entry = colliders.erase(entry);
        } else {
            ++entry;
        }
    }
    world.DestroyBody(id);
    RemoveEntry(id);
    body.bodyId = BodyId();
}

// The body a collider should hang on. `owner` comes back null when the collider gets a static body
// of its own, which tells AddCollider which frame to measure in.
BodyId PhysicsModule::BodyFor(Collider& collider, Rigidbody*& owner) {
    owner = collider.GetNode().GetComponentInParent<Rigidbody>();
    if (owner != nullptr && owner->IsActiveAndEnabled()) {
        return owner->bodyId;  // none while the body is not live yet: it attaches us then
    }
    owner = nullptr;
    Node& node = collider.GetNode();
    const std::uint64_t key = nextKey++;
    const glm::vec3 position = node.Position();
    const float yaw = YawOf(node);
    collider.ownBodyId = world.CreateBody(BodyType::Static, position, yaw, key);
    AddEntry(key, {node.Ref(), collider.ownBodyId, false, position, yaw, node.TransformVersion()});
    return collider.ownBodyId;
}

// Does nothing if the collider is already in the world, or if its Rigidbody is enabled but has no
// body yet; AttachColliders then adds it when AddBody runs.
void PhysicsModule::AddCollider(Collider& collider) {
    if (collider.colliderId) {
        return;
    }
    Rigidbody* owner = nullptr;
    const BodyId body = BodyFor(collider, owner);
    if (!body) {
        return;
    }
    Node& node = collider.GetNode();
    // Mirrored nodes have negative scale, which would turn the extents below negative.
    const glm::vec3 scale = glm::abs(node.LossyScale());
    glm::vec3 center = collider.center * scale;
    float yaw = 0;
    if (owner != nullptr) {
        const Node& bodyNode = owner->GetNode();
        // The offset is in world units, turned into the body's frame. With the body at (10, 0, 0)
        // facing +X and the collider's center at (12, 0, 0), the offset (2, 0, 0) becomes (0, 0,
        // 2), two units ahead.
        const glm::vec3 offset = node.TransformPoint(collider.center) - bodyNode.Position();
        center = glm::inverse(bodyNode.Rotation()) * offset;
        yaw = WrapAngle(YawOf(node) - YawOf(bodyNode));
    }
    const std::uint64_t key = nextKey++;
    // Boxes are passed as half extents: size (2, 1, 4) at scale (1, 1, 0.5) gives (1, 0.5, 1). A
    // circle cannot stretch, so it takes the larger floor scale: radius 0.5 at scale (2, 5, 3)
    // gives 1.5.
    if (auto* box = dynamic_cast<BoxCollider*>(&collider)) {
        collider.colliderId =
            world.AddBox(body, center, box->size * scale * 0.5f, yaw, collider.isTrigger, key);
    } else if (auto* sphere = dynamic_cast<SphereCollider*>(&collider)) {
        collider.colliderId = world.AddCircle(
            body, center, sphere->radius * std::max(scale.x, scale.z), collider.isTrigger, key);
    }
    if (!collider.colliderId) {
        return;
    }
    colliders[key] = {node.Ref(), ComponentRef<Collider>(&collider), body};
    colliderKeys[collider.colliderId] = key;
}

void PhysicsModule::RemoveCollider(Collider& collider) {
    if (collider.colliderId) {
        world.RemoveCollider(collider.colliderId);
        colliders.erase(colliderKeys[collider.colliderId]);
        colliderKeys.erase(collider.colliderId);
        collider.colliderId = ColliderId();
    }
    // Tested apart from colliderId, since BodyFor may have made the body even when no collider
    // came of it.
    if (collider.ownBodyId) {
        world.DestroyBody(collider.ownBodyId);
        RemoveEntry(collider.ownBodyId);
        collider.ownBodyId = BodyId();
    }
}

void PhysicsModule::SyncBodiesFromNodes() {
    // Only a node whose transform changed since the last look can have left its body behind;
    // while no node anywhere has moved, none can have.
    const std::uint64_t epoch = engine.GetScene().TransformEpoch();
    if (epoch == syncedEpoch) {
        return;
    }
    // Writing dynamic nodes after a step can change the epoch too; the version stored then lets
    // the loop pass over them.
    syncedEpoch = epoch;
    for (BodyEntry* entry : bodyOrder) {
        BodyEntry& body = *entry;
        const Node* node = body.node.Get();
        if (node == nullptr || node->TransformVersion() == body.lastVersion) {
            continue;
        }
        const glm::vec3 position = node->Position();
        const float yaw = YawOf(*node);
        // Noted even when the pose turns out the same, as after a change of scale alone, so the
        // node is not measured again next step.
        body.lastVersion = node->TransformVersion();
        const bool moved = glm::distance(position, body.lastPosition) > 1e-5f ||
                           std::abs(WrapAngle(yaw - body.lastYaw)) > 1e-5f;
        if (moved) {
            world.SetPose(body.id, position, yaw);
            body.lastPosition = position;
            body.lastYaw = yaw;
        }
    }
}

void PhysicsModule::SyncNodesFromBodies() {
    // After a step that moved nothing, a node nobody touched since it was last set from its
    // body already holds that pose.
    const bool rested = world.Rested();
    for (BodyEntry* entry : dynamicBodies) {
        BodyEntry& body = *entry;
        Node* node = body.node.Get();
        if (node == nullptr || (rested && node->TransformVersion() == body.lastVersion)) {
            continue;
        }
        const glm::vec3 simulated = world.Position(body.id);
        // The simulation is flat: height stays the node's own, while the rotation below replaces
        // any pitch or roll with the heading.
        const glm::vec3 position(simulated.x, node->Position().y, simulated.z);
        const float yaw = world.Yaw(body.id);
        node->SetPosition(position);
        node->SetRotation(glm::angleAxis(yaw, glm::vec3(0, 1, 0)));
        // Read back from the node after both writes, since the next sync compares against what the
        // node reports, not what the body held.
        body.lastPosition = node->Position();
        body.lastYaw = YawOf(*node);
        body.lastVersion = node->TransformVersion();
    }
}

// Contacts go out last, so callbacks see nodes already at their new poses. The events are copied
// because a callback may change the world while they are being delivered.
void PhysicsModule::FixedStep(float dt) {
    SyncBodiesFromNodes();
    world.Step(dt);
    SyncNodesFromBodies();
    const std::vector<ContactEvent> events = world.Events();
    for (const ContactEvent& event : events) {
        Deliver(event);
    }
}

// Looks both keys up afresh for each event: an earlier callback may have removed either side, and
// its contact is then dropped.
void PhysicsModule::Deliver(const ContactEvent& event) {
    const auto body = bodies.find(event.bodyUser);
    const auto other = colliders.find(event.otherColliderUser);
    if (body == bodies.end() || other == colliders.end()) {
        return;
    }
    Node* node = body->second.node.Get();
    Node* otherNode = other->second.node.Get();
    if (node == nullptr || otherNode == nullptr) {
        return;
    }
    // By index: a callback may add components (they hear the next contact); none is freed
    // before the frame ends.
    const auto& components = node->Components();
    const std::size_t count = components.size();
    for (std::size_t i = 0; i < count && i < components.size(); ++i) {
        Component* component = components[i].get();
        // Asked just before the call, as a callback on an earlier component may have disabled this
        // one.
        if (!component->IsActiveAndEnabled()) {
            continue;
        }
        switch (event.phase) {
            case ContactPhase::Enter:
                event.trigger ? component->OnTriggerEnter(*otherNode)
                              : component->OnCollisionEnter(*otherNode);
                break;
            case ContactPhase::Stay:
                event.trigger ? component->OnTriggerStay(*otherNode)
                              : component->OnCollisionStay(*otherNode);
                break;
            case ContactPhase::Exit:
                event.trigger ? component->OnTriggerExit(*otherNode)
                              : component->OnCollisionExit(*otherNode);
                break;
        }
    }
}

// The key counter is not reset either, so keys from one scene never recur in the next.
void PhysicsModule::SceneUnloading() {
    // Components tear their bodies down as the scene is cleared; nothing is kept across.
}

}  // namespace host
