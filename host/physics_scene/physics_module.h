#pragma once
#include <cstdint>
#include <glm/glm.hpp>
#include <map>
#include <memory>
#include <vector>

#include "host/app/engine_module.h"
#include "host/physics/physics_world.h"
#include "host/physics_scene/collider.h"
#include "host/scene/node_ref.h"

namespace host {

class Engine;
class Rigidbody;
class Collider;

// Ties the physics world to the scene: bodies and colliders follow their components' lives,
// nodes follow their bodies after each step, and contacts reach the components of the node
// whose body touches, with the other collider's node.
class PhysicsModule : public EngineModule {
public:
    explicit PhysicsModule(Engine& engine);
    ~PhysicsModule() override;

    PhysicsWorld& World() { return world; }

    void AddBody(Rigidbody& body);
    void RemoveBody(Rigidbody& body);
    void AddCollider(Collider& collider);
    void RemoveCollider(Collider& collider);

    void FixedStep(float dt) override;
    void SceneUnloading() override;

    static float YawOf(const Node& node);

private:
    struct BodyEntry {
        NodeRef node;
        BodyId id;
        bool dynamic = false;
        glm::vec3 lastPosition{0};  // where the step left the node; a change means a teleport
        float lastYaw = 0;
        std::uint64_t lastVersion = 0;  // the node's transform version when last compared
    };
    struct ColliderEntry {
        NodeRef node;
        ComponentRef<Collider> collider;
        BodyId body;
    };

    void AttachColliders(Rigidbody& body);
    void AddEntry(std::uint64_t key, const BodyEntry& entry);
    void RemoveEntry(BodyId id);
    BodyId BodyFor(Collider& collider, Rigidbody*& owner);
    void SyncBodiesFromNodes();
    void SyncNodesFromBodies();
    void Deliver(const ContactEvent& event);

    Engine& engine;
    PhysicsWorld world;
    std::map<std::uint64_t, BodyEntry> bodies;  // by body user key
    // The same entries in key order, to visit every step without walking the map; the dynamic
    // ones apart, as only they follow their bodies.
    std::vector<BodyEntry*> bodyOrder;
    std::uint64_t syncedEpoch = ~std::uint64_t{0};  // the scene's transform epoch last synced
    std::vector<BodyEntry*> dynamicBodies;
    std::map<std::uint64_t, ColliderEntry> colliders;  // by collider user key
    std::map<BodyId, std::uint64_t> bodyKeys;
    std::map<ColliderId, std::uint64_t> colliderKeys;
    std::uint64_t nextKey = 1;
};

}  // namespace host
