#pragma once
#include <cstdint>
#include <memory>
#include <vector>

#include <glm/vec3.hpp>

#include "host/physics/physics_id.h"

namespace host {

enum class BodyType { Static, Kinematic, Dynamic };
enum class ContactPhase { Enter, Stay, Exit };

// BodyId and ColliderId (host/physics/physics_id.h) are generation-checked: once a body or
// collider is gone, calls with its id do nothing and queries answer zero / false.

// One participant's view of a contact: every pair is reported twice per step, once from each
// side, so the caller can deliver it to both owners.
struct ContactEvent {
    ContactPhase phase = ContactPhase::Enter;
    bool trigger = false;  // either collider is a sensor
    ColliderId collider;
    ColliderId otherCollider;
    BodyId body;
    BodyId otherBody;
    std::uint64_t colliderUser = 0;
    std::uint64_t otherColliderUser = 0;
    std::uint64_t bodyUser = 0;
    std::uint64_t otherBodyUser = 0;
};

// A collider in world space, for debug drawing.
struct ColliderShape {
    bool box = false;
    bool sensor = false;
    bool enabled = false;  // the collider and its body are both enabled
    glm::vec3 center{0.0f};
    glm::vec3 halfExtents{0.0f};
    float radius = 0.0f;
    float yaw = 0.0f;
};

// Bodies and colliders moving on the floor plane. Positions are world points whose x and z
// are simulated; y is kept as given (a body's height, a collider's offset from it). Yaw is
// the heading about +Y: 0 faces +Z, positive turns towards +X.
//
// Contacts follow trigger rules: a pair touches when at least one body is dynamic, or when
// one collider is a sensor and at least one body is kinematic. Static bodies never touch each
// other. Solid (non-sensor) pairs with a dynamic body also push apart.
class PhysicsWorld {
public:
    PhysicsWorld();
    ~PhysicsWorld();
    PhysicsWorld(const PhysicsWorld&) = delete;
    PhysicsWorld& operator=(const PhysicsWorld&) = delete;

    BodyId CreateBody(BodyType type, glm::vec3 position, float yaw, std::uint64_t user);
    // Removes its colliders too. Raises no exit events.
    void DestroyBody(BodyId body);

    // center is local to the body; halfExtents uses x and z; yaw is relative to the body.
    ColliderId AddBox(BodyId body, glm::vec3 center, glm::vec3 halfExtents, float yaw,
                      bool isSensor, std::uint64_t user);
    ColliderId AddCircle(BodyId body, glm::vec3 center, float radius, bool isSensor,
                         std::uint64_t user);
    // Raises no exit events.
    void RemoveCollider(ColliderId collider);

    // A disabled collider touches nothing: its contacts end without exit events and its stay
    // events stop. Once enabled again, overlaps begin anew with enter events.
    void SetColliderEnabled(ColliderId collider, bool enabled);
    // The same for every collider of the body; a disabled body does not move either.
    void SetBodyEnabled(BodyId body, bool enabled);

    // Teleports, cancelling a pending MoveRotation.
    void SetPose(BodyId body, glm::vec3 position, float yaw);
    void SetVelocity(BodyId body, glm::vec3 velocity);  // y ignored
    glm::vec3 Velocity(BodyId body) const;              // y is 0
    void SetAngularVelocity(BodyId body, float yawRate);
    float AngularVelocity(BodyId body) const;
    // Turns the body during the next Step so that it faces yaw at its end (the short way).
    void MoveRotation(BodyId body, float yaw);
    glm::vec3 Position(BodyId body) const;
    float Yaw(BodyId body) const;  // in [-pi, pi]

    // One fixed step. A dt that is not positive and finite moves nothing but still updates
    // the contacts (after teleports, enables and pending rotations).
    void Step(float dt);
    // Whether the last Step moved nothing and was skipped: every moving body stood still after
    // the step before, and nothing was changed since. Its events repeat the touching pairs.
    bool Rested() const;
    // The events of the last Step, sorted by (collider, otherCollider). Removing bodies or
    // colliders does not change this list, so a caller may do so while iterating it.
    const std::vector<ContactEvent>& Events() const;
    // Whether the two colliders' shapes overlap now, whatever their body types; false when
    // either is disabled or gone.
    bool Overlaps(ColliderId a, ColliderId b) const;

    std::vector<ColliderShape> Shapes() const;

private:
    struct Impl;
    std::unique_ptr<Impl> impl;
};

}  // namespace host
