/*
 * Runs a floor-plane simulation on Box2D, keeping a record for each body and collider in slot
 * tables beside the Box2D objects they refer to. Calls that alter the world mark it as changed,
 * and Step uses that mark to decide between simulating and repeating the last contacts. A
 * simulated step applies queued turns, advances Box2D, snaps the turned bodies to their headings,
 * measures overlaps on the resulting poses and compares them with the previous set to produce
 * events. Vectors and angles are converted on their way in and out, so callers deal in world
 * points and yaw while Box2D sees x, z and the negated angle.
 */
#include "host/physics/physics_world.h"

#include <algorithm>
#include <cmath>

#include <box2d/box2d.h>

#include "host/core/float_math.h"
#include "host/physics/slot_table.h"

namespace host {

namespace {

constexpr int velocityIterations = 8;
constexpr int positionIterations = 3;
// Beyond this the broad-phase arithmetic loses meaning; no level comes near it.
constexpr float worldLimit = 1.0e6f;
// Box2D cannot weigh a shape without area.
constexpr float minimumSize = 0.005f;

// NaN and infinities become 0 and anything else is clamped, so 2.0e6 comes out as 1.0e6. Callers
// that must not treat a bad value as 0 test for finiteness first, as SetPose and SetVelocity do.
float Clean(float value) {
    return std::isfinite(value) ? std::clamp(value, -worldLimit, worldLimit) : 0.0f;
}

// The sign is dropped before the lower bound applies: -2 gives 2, while 0, 0.001 and NaN all give
// 0.005.
float CleanSize(float value) {
    return std::max(std::fabs(Clean(value)), minimumSize);
}

// The floor plane: world (x, z) is Box2D (x, y). Seen from above, Box2D angles turn
// counter-clockwise while yaw turns clockwise, so one is the negative of the other.
b2Vec2 ToPlane(glm::vec3 v) {
    return b2Vec2(Clean(v.x), Clean(v.z));
}
float ToAngle(float yaw) {
    return -WrapAngle(yaw);
}
float ToYaw(float angle) {
    return WrapAngle(-angle);
}

b2BodyType ToBox2d(BodyType type) {
    switch (type) {
        case BodyType::Static:
            return b2_staticBody;
        case BodyType::Kinematic:
            return b2_kinematicBody;
        case BodyType::Dynamic:
            return b2_dynamicBody;
    }
    // Reached only by a value outside the enum, which is then treated as immovable.
    return b2_staticBody;
}

// Ordering the two ids makes the key independent of who found the pair: ids 7 and 3 give 3 in the
// upper half and 7 in the lower, whichever comes first. Sorted keys therefore run by lower id,
// then by higher id.
std::uint64_t PairKey(ColliderId a, ColliderId b) {
    const ColliderId low = std::min(a, b);
    const ColliderId high = std::max(a, b);
    return (static_cast<std::uint64_t>(low.Value()) << 32) | high.Value();
}

ColliderId KeyLow(std::uint64_t key) {
    return ColliderId(static_cast<std::uint32_t>(key >> 32));
}
ColliderId KeyHigh(std::uint64_t key) {
    return ColliderId(static_cast<std::uint32_t>(key & 0xffffffffu));
}

}  // namespace

// Holds the Box2D world and the records around it. It is itself the query callback, so
// FindTouching passes the collider being examined to ReportFixture through queryFixture and
// queryCollider.
struct PhysicsWorld::Impl final : b2QueryCallback {
    struct Body {
        b2Body* body = nullptr;  // owned by the Box2D world
        BodyType type = BodyType::Static;
        std::uint64_t user = 0;
        // The world y, which Box2D never sees; it is handed back by Position and added to collider
        // offsets in Shapes.
        float height = 0.0f;
        bool enabled = true;
        // Set while a MoveRotation waits for the next Step. Clearing it cancels the turn even
        // though the id stays in the queue.
        bool turning = false;
        float targetYaw = 0.0f;
        // Includes disabled colliders, so that destroying the body also erases those from the
        // collider table.
        std::vector<ColliderId> colliders;
    };

    struct Collider {
        BodyId body;
        b2Fixture* fixture = nullptr;  // owned by the Box2D body; null while disabled
        bool box = false;
        bool sensor = false;
        bool enabled = true;
        // Centre, extents and yaw stay in the body's frame and in world conventions. They outlive
        // the fixture, so CreateFixture can rebuild it when the collider is enabled again.
        glm::vec3 center{0.0f};
        glm::vec3 halfExtents{0.0f};
        float radius = 0.0f;
        float yaw = 0.0f;
        std::uint64_t user = 0;
    };

    struct Turn {
        b2Body* body = nullptr;
        float angle = 0.0f;
        // The spin the body had before the turn borrowed its angular velocity; FinishTurns puts it
        // back.
        float previousRate = 0.0f;
        b2Vec2 centerOffset{0.0f, 0.0f};  // mass centre from origin, before the step
    };

    // No gravity, since the simulated plane is the floor and has no downward direction.
    b2World world{b2Vec2(0.0f, 0.0f)};
    SlotTable<Body, BodyId> bodies;
    SlotTable<Collider, ColliderId> colliders;
    // Ids queued by MoveRotation. An entry may be cancelled, repeated or belong to a destroyed
    // body by the time StartTurns reads it.
    std::vector<BodyId> turning;
    // Filled by StartTurns and emptied by FinishTurns within the same Step. The raw body pointers
    // are valid because no body is destroyed between the two.
    std::vector<Turn> turns;
    // Pairs touching after the last step, sorted; each key holds the lower collider id first.
    std::vector<std::uint64_t> touching;
    // The overlaps being gathered for the current step; RaiseEvents swaps them into touching once
    // they have been compared.
    std::vector<std::uint64_t> nowTouching;
    std::vector<ContactEvent> events;

    // Whether a step would move nothing: after a step that left every moving body still and no
    // solid contact pressing, with nothing added, removed, enabled, posed, pushed or turned
    // since, the next one would end exactly where it starts. Such a step is skipped, and its
    // contacts are the last step's (each raising stay).
    bool changed = true;
    // What Still answered after the last simulated step; false after a step that did not advance
    // time, so the step after that one is simulated.
    bool still = false;
    bool skippedLast = false;
    bool onlyStays = false;  // the last events were all stays: a skipped step repeats them

    // The collider whose neighbours a broad-phase query is collecting.
    b2Fixture* queryFixture = nullptr;
    ColliderId queryCollider;

    Impl() {
        // A body at rest in a sensor must keep being seen there.
        world.SetAllowSleeping(false);
    }

    // Builds the shape in the body's frame. Box2D clones the shape it is given, so a local one is
    // enough. The id travels in the fixture's user data, which is how ReportFixture gets from a
    // fixture back to its collider.
    b2Fixture* CreateFixture(ColliderId id, const Collider& collider, b2Body& body) {
        b2FixtureDef def;
        def.friction = 0.0f;  // bodies driven along a wall slide instead of sticking
        def.restitution = 0.0f;
        // Without density a sensor adds nothing to the body's mass and does not shift its mass
        // centre. Solid shapes weigh their area, so a circle of radius 0.5 weighs about 0.785.
        def.density = collider.sensor ? 0.0f : 1.0f;
        def.isSensor = collider.sensor;
        def.userData.pointer = id.Value();
        const b2Vec2 center = ToPlane(collider.center);
        if (collider.box) {
            b2PolygonShape shape;
            shape.SetAsBox(collider.halfExtents.x, collider.halfExtents.z, center,
                           ToAngle(collider.yaw));
            def.shape = &shape;
            return body.CreateFixture(&def);
        }
        b2CircleShape shape;
        shape.m_p = center;
        shape.m_radius = collider.radius;
        def.shape = &shape;
        return body.CreateFixture(&def);
    }

    // Returns the empty id when the body is gone or the table gives no slot. The record goes in
    // first because the fixture needs the id it receives, so the fixture is then set on the stored
    // copy, not on the parameter.
    ColliderId AddCollider(BodyId bodyId, Collider collider) {
        changed = true;
        Body* body = bodies.Find(bodyId);
        if (body == nullptr) {
            return ColliderId();
        }
        collider.body = bodyId;
        const ColliderId id = colliders.Insert(collider);
        if (!id) {
            return id;
        }
        colliders.Find(id)->fixture = CreateFixture(id, collider, *body->body);
        body->colliders.push_back(id);
        return id;
    }

    // Removes the shape from the simulation but keeps the record, which allows a later
    // CreateFixture. A second call finds null and does nothing.
    void DropFixture(Collider& collider) {
        if (collider.fixture == nullptr) {
            return;
        }
        collider.fixture->GetBody()->DestroyFixture(collider.fixture);
        collider.fixture = nullptr;
    }

    // Forgets the collider's contacts so that they end without exit events.
    void ForgetContacts(ColliderId id) {
        // RaiseEvents reports an exit for a key that is here but missing from the new overlaps, so
        // an erased key raises none, and the same overlap found later counts as an enter. The
        // remaining keys keep their sorted order, which that comparison relies on.
        touching.erase(std::remove_if(touching.begin(), touching.end(),
                                      [id](std::uint64_t key) {
                                          return KeyLow(key) == id || KeyHigh(key) == id;
                                      }),
                       touching.end());
    }

    // Compares with exact zero, so even a very slow body keeps the world stepping. Static and
    // disabled bodies do not count, and ForEach runs through the remaining bodies without testing
    // them once one is found moving.
    bool Still() {
        bool quiet = true;
        bodies.ForEach([&quiet](BodyId, const Body& body) {
            if (!quiet || !body.enabled || body.type == BodyType::Static) {
                return;
            }
            const b2Vec2 velocity = body.body->GetLinearVelocity();
            quiet =
                velocity.x == 0.0f && velocity.y == 0.0f && body.body->GetAngularVelocity() == 0.0f;
        });
        for (b2Contact* contact = world.GetContactList(); quiet && contact != nullptr;
             contact = contact->GetNext()) {
            // Sensor contacts exert no push, so they cannot set a resting body in motion.
            if (!contact->IsTouching() || contact->GetFixtureA()->IsSensor() ||
                contact->GetFixtureB()->IsSensor()) {
                continue;
            }
            // An impulse kept for warm starting would push on in the next step.
            const b2Manifold* manifold = contact->GetManifold();
            for (int i = 0; i < manifold->pointCount; ++i) {
                quiet = quiet && manifold->points[i].normalImpulse == 0.0f &&
                        manifold->points[i].tangentImpulse == 0.0f;
            }
        }
        return quiet;
    }

    // Takes the queued turns and records what FinishTurns needs to restore. Without a valid dt no
    // rate is set, yet the turn is still recorded, so the heading is applied even when nothing
    // moves.
    void StartTurns(float dt, bool advance) {
        turns.clear();
        for (const BodyId id : turning) {
            Body* body = bodies.Find(id);
            // A MoveRotation, SetPose and MoveRotation in a row queue the same id twice. The first
            // entry clears the flag, so the second is skipped here and cannot record the borrowed
            // rate as the previous one.
            if (body == nullptr || !body->turning) {
                continue;
            }
            body->turning = false;
            b2Body& b = *body->body;
            const Turn turn{&b, ToAngle(body->targetYaw), b.GetAngularVelocity(),
                            b.GetWorldCenter() - b.GetPosition()};
            // Turning through the step, rather than only snapping, lets the solver push
            // what the turning shapes sweep into.
            if (advance) {
                // Wrapping picks the short way: from 170 to -170 degrees the difference of -340
                // becomes 20, which over a sixtieth of a second is 1200 degrees per second.
                b.SetAngularVelocity(WrapAngle(turn.angle - b.GetAngle()) / dt);
            }
            turns.push_back(turn);
        }
        turning.clear();
    }

    // Sets the exact angle, since Box2D limits the rotation within a step and may leave the body
    // short of it. With the mass centre 1 unit along x from the origin and moved 0.2 by the step,
    // subtracting the old offset moves the origin by that same 0.2, whatever the turn.
    void FinishTurns() {
        for (const Turn& turn : turns) {
            // Box2D turns a body about its mass centre; a heading change turns it about its
            // origin, so only the centre's travel moves the origin.
            turn.body->SetTransform(turn.body->GetWorldCenter() - turn.centerOffset, turn.angle);
            turn.body->SetAngularVelocity(turn.previousRate);
        }
        turns.clear();
    }

    // Called by Box2D for each fixture whose broad-phase box meets the queried one. Returning true
    // continues the query, so every branch does so, including those that reject the pair.
    bool ReportFixture(b2Fixture* other) override {
        b2Body* self = queryFixture->GetBody();
        b2Body* otherBody = other->GetBody();
        if (otherBody == self) {
            return true;
        }
        const bool sensor = queryFixture->IsSensor() || other->IsSensor();
        const bool dynamic =
            self->GetType() == b2_dynamicBody || otherBody->GetType() == b2_dynamicBody;
        // Two solid shapes on static or kinematic bodies do not form a contact.
        if (!dynamic && !sensor) {
            return true;
        }
        const ColliderId otherId(static_cast<std::uint32_t>(other->GetUserData().pointer));
        // A moving neighbour runs its own query; test the pair from the lower id only.
        if (otherBody->GetType() != b2_staticBody && otherId < queryCollider) {
            return true;
        }
        if (b2TestOverlap(queryFixture->GetShape(), 0, other->GetShape(), 0, self->GetTransform(),
                          otherBody->GetTransform())) {
            nowTouching.push_back(PairKey(queryCollider, otherId));
        }
        return true;
    }

    // Overlaps are measured on the poses after the step: Box2D's own contact flags describe
    // the poses before it.
    void FindTouching() {
        nowTouching.clear();
        bodies.ForEach([this](BodyId, const Body& body) {
            // A disabled body has no broad-phase proxies, so asking its fixtures for a box would
            // be invalid. Static bodies are found as neighbours of the moving ones.
            if (!body.enabled || body.type == BodyType::Static) {
                return;
            }
            for (const ColliderId id : body.colliders) {
                const Collider* collider = colliders.Find(id);
                if (collider == nullptr || collider->fixture == nullptr) {
                    continue;
                }
                queryFixture = collider->fixture;
                queryCollider = id;
                world.QueryAABB(this, collider->fixture->GetAABB(0));
            }
        });
        queryFixture = nullptr;
        // RaiseEvents walks both lists in step, which needs ascending keys with no repeats.
        std::sort(nowTouching.begin(), nowTouching.end());
        nowTouching.erase(std::unique(nowTouching.begin(), nowTouching.end()), nowTouching.end());
    }

    void Report(ContactPhase phase, std::uint64_t key) {
        Report(phase, KeyLow(key), KeyHigh(key));
        Report(phase, KeyHigh(key), KeyLow(key));
    }

    // Copies the ids and user values into the event, so that it stays readable after the colliders
    // are gone. Nothing is reported if either side can no longer be found.
    void Report(ContactPhase phase, ColliderId selfId, ColliderId otherId) {
        const Collider* self = colliders.Find(selfId);
        const Collider* other = colliders.Find(otherId);
        if (self == nullptr || other == nullptr) {
            return;
        }
        const Body* selfBody = bodies.Find(self->body);
        const Body* otherBody = bodies.Find(other->body);
        if (selfBody == nullptr || otherBody == nullptr) {
            return;
        }
        ContactEvent event;
        event.phase = phase;
        event.trigger = self->sensor || other->sensor;
        event.collider = selfId;
        event.otherCollider = otherId;
        event.body = self->body;
        event.otherBody = other->body;
        event.colliderUser = self->user;
        event.otherColliderUser = other->user;
        event.bodyUser = selfBody->user;
        event.otherBodyUser = otherBody->user;
        events.push_back(event);
    }

    // Merges the previous and current pairs, both sorted. A key only in the old list is an exit,
    // one only in the new list an enter, and one in both a stay: from {A, B} to {B, C} gives exit
    // A, stay B, enter C.
    void RaiseEvents() {
        events.clear();
        auto before = touching.begin();
        auto after = nowTouching.begin();
        while (before != touching.end() || after != nowTouching.end()) {
            if (after == nowTouching.end() || (before != touching.end() && *before < *after)) {
                Report(ContactPhase::Exit, *before++);
            } else if (before == touching.end() || *after < *before) {
                Report(ContactPhase::Enter, *after++);
            } else {
                Report(ContactPhase::Stay, *after);
                ++before;
                ++after;
            }
        }
        // Also true for an empty list, so a resting world without contacts needs no new events
        // either. The test does not depend on order and can come before the sort.
        onlyStays = std::all_of(events.begin(), events.end(), [](const ContactEvent& event) {
            return event.phase == ContactPhase::Stay;
        });
        // The merge yields both views of a pair next to each other; the header promises the order
        // by collider and then by the other collider.
        std::sort(events.begin(), events.end(), [](const ContactEvent& a, const ContactEvent& b) {
            return a.collider != b.collider ? a.collider < b.collider
                                            : a.otherCollider < b.otherCollider;
        });
        touching.swap(nowTouching);
    }
};

PhysicsWorld::PhysicsWorld() : impl(std::make_unique<Impl>()) {}

PhysicsWorld::~PhysicsWorld() = default;

BodyId PhysicsWorld::CreateBody(BodyType type, glm::vec3 position, float yaw, std::uint64_t user) {
    impl->changed = true;
    Impl::Body record;
    record.type = type;
    record.user = user;
    record.height = Clean(position.y);
    // The record is inserted before the Box2D body exists because the body definition carries the
    // id; the pointer is filled in at the end.
    const BodyId id = impl->bodies.Insert(std::move(record));
    if (!id) {
        return id;
    }
    b2BodyDef def;
    def.type = ToBox2d(type);
    def.position = ToPlane(position);
    def.angle = ToAngle(yaw);
    // Contacts cannot spin a dynamic body. SetAngularVelocity and MoveRotation still turn it,
    // because Box2D applies a rate that is set directly.
    def.fixedRotation = type == BodyType::Dynamic;
    def.allowSleep = false;
    def.gravityScale = 0.0f;
    def.userData.pointer = id.Value();
    impl->bodies.Find(id)->body = impl->world.CreateBody(&def);
    return id;
}

void PhysicsWorld::DestroyBody(BodyId id) {
    impl->changed = true;
    Impl::Body* body = impl->bodies.Find(id);
    if (body == nullptr) {
        return;
    }
    // The fixtures need no separate removal, since Box2D destroys them along with the body. An id
    // left in the turn queue no longer resolves and is skipped by StartTurns.
    for (const ColliderId collider : body->colliders) {
        impl->ForgetContacts(collider);
        impl->colliders.Erase(collider);
    }
    impl->world.DestroyBody(body->body);
    impl->bodies.Erase(id);
}

ColliderId PhysicsWorld::AddBox(BodyId body, glm::vec3 center, glm::vec3 halfExtents, float yaw,
                                bool isSensor, std::uint64_t user) {
    Impl::Collider collider;
    collider.box = true;
    collider.sensor = isSensor;
    collider.center = glm::vec3(Clean(center.x), Clean(center.y), Clean(center.z));
    // The y extent has no minimum because it does not reach Box2D; it is only kept for Shapes.
    collider.halfExtents = glm::vec3(CleanSize(halfExtents.x), std::fabs(Clean(halfExtents.y)),
                                     CleanSize(halfExtents.z));
    collider.yaw = WrapAngle(yaw);
    collider.user = user;
    return impl->AddCollider(body, collider);
}

ColliderId PhysicsWorld::AddCircle(BodyId body, glm::vec3 center, float radius, bool isSensor,
                                   std::uint64_t user) {
    Impl::Collider collider;
    collider.sensor = isSensor;
    collider.center = glm::vec3(Clean(center.x), Clean(center.y), Clean(center.z));
    collider.radius = CleanSize(radius);
    collider.user = user;
    return impl->AddCollider(body, collider);
}

void PhysicsWorld::RemoveCollider(ColliderId id) {
    impl->changed = true;
    Impl::Collider* collider = impl->colliders.Find(id);
    if (collider == nullptr) {
        return;
    }
    impl->DropFixture(*collider);
    if (Impl::Body* body = impl->bodies.Find(collider->body)) {
        auto& list = body->colliders;
        list.erase(std::remove(list.begin(), list.end(), id), list.end());
    }
    impl->ForgetContacts(id);
    // Erased last, as the steps above still read the record through the pointer.
    impl->colliders.Erase(id);
}

void PhysicsWorld::SetColliderEnabled(ColliderId id, bool enabled) {
    impl->changed = true;
    Impl::Collider* collider = impl->colliders.Find(id);
    if (collider == nullptr || collider->enabled == enabled) {
        return;
    }
    collider->enabled = enabled;
    if (!enabled) {
        impl->DropFixture(*collider);
        impl->ForgetContacts(id);
        return;
    }
    if (Impl::Body* body = impl->bodies.Find(collider->body)) {
        // On a disabled body the fixture is created but takes no part until the body is enabled.
        collider->fixture = impl->CreateFixture(id, *collider, *body->body);
    }
}

void PhysicsWorld::SetBodyEnabled(BodyId id, bool enabled) {
    impl->changed = true;
    Impl::Body* body = impl->bodies.Find(id);
    if (body == nullptr || body->enabled == enabled) {
        return;
    }
    body->enabled = enabled;
    // Box2D keeps the fixtures of a disabled body, so the colliders' own flags are untouched: one
    // that was disabled by itself stays so when the body returns.
    body->body->SetEnabled(enabled);
    if (!enabled) {
        for (const ColliderId collider : body->colliders) {
            impl->ForgetContacts(collider);
        }
    }
}

// A non-finite position or yaw rejects the whole call, including the cancelling of a pending turn.
// Velocities are left as they were.
void PhysicsWorld::SetPose(BodyId id, glm::vec3 position, float yaw) {
    impl->changed = true;
    Impl::Body* body = impl->bodies.Find(id);
    if (body == nullptr || !Finite(position) || !std::isfinite(yaw)) {
        return;
    }
    body->height = Clean(position.y);
    // The id remains in the turn queue; the cleared flag is what makes StartTurns pass over it.
    body->turning = false;
    body->body->SetTransform(ToPlane(position), ToAngle(yaw));
}

void PhysicsWorld::SetVelocity(BodyId id, glm::vec3 velocity) {
    Impl::Body* body = impl->bodies.Find(id);
    if (body == nullptr || !Finite(velocity)) {
        return;
    }
    const b2Vec2 wanted = ToPlane(velocity);
    if (wanted.x == body->body->GetLinearVelocity().x &&
        wanted.y == body->body->GetLinearVelocity().y) {
        return;  // the same: nothing for a resting world to wake for
    }
    impl->changed = true;
    body->body->SetLinearVelocity(wanted);
    body->body->SetAwake(true);
}

glm::vec3 PhysicsWorld::Velocity(BodyId id) const {
    const Impl::Body* body = impl->bodies.Find(id);
    if (body == nullptr) {
        return glm::vec3(0.0f);
    }
    const b2Vec2 v = body->body->GetLinearVelocity();
    return glm::vec3(v.x, 0.0f, v.y);
}

void PhysicsWorld::SetAngularVelocity(BodyId id, float yawRate) {
    Impl::Body* body = impl->bodies.Find(id);
    if (body == nullptr || !std::isfinite(yawRate)) {
        return;
    }
    const float wanted = -std::clamp(yawRate, -worldLimit, worldLimit);
    // As with SetVelocity, repeating the current rate does not mark the world as changed, so a
    // caller may set it every frame without preventing skipped steps.
    if (wanted == body->body->GetAngularVelocity()) {
        return;
    }
    impl->changed = true;
    body->body->SetAngularVelocity(wanted);
    body->body->SetAwake(true);
}

float PhysicsWorld::AngularVelocity(BodyId id) const {
    const Impl::Body* body = impl->bodies.Find(id);
    return body != nullptr ? -body->body->GetAngularVelocity() : 0.0f;
}

// Calls before the next Step replace the target, so the last yaw wins, and the flag keeps the id
// from being queued again.
void PhysicsWorld::MoveRotation(BodyId id, float yaw) {
    impl->changed = true;
    Impl::Body* body = impl->bodies.Find(id);
    if (body == nullptr || !std::isfinite(yaw)) {
        return;
    }
    if (!body->turning) {
        impl->turning.push_back(id);
    }
    body->turning = true;
    body->targetYaw = WrapAngle(yaw);
}

glm::vec3 PhysicsWorld::Position(BodyId id) const {
    const Impl::Body* body = impl->bodies.Find(id);
    if (body == nullptr) {
        return glm::vec3(0.0f);
    }
    const b2Vec2 p = body->body->GetPosition();
    return glm::vec3(p.x, body->height, p.y);
}

float PhysicsWorld::Yaw(BodyId id) const {
    const Impl::Body* body = impl->bodies.Find(id);
    return body != nullptr ? ToYaw(body->body->GetAngle()) : 0.0f;
}

// The first skipped step after one that raised enters or exits runs RaiseEvents on the same pairs,
// turning them into stays. Later skipped steps leave that list as it is.
void PhysicsWorld::Step(float dt) {
    const bool advance = std::isfinite(dt) && dt > 0.0f;
    impl->skippedLast = advance && impl->still && !impl->changed && impl->turning.empty();
    if (impl->skippedLast) {
        if (!impl->onlyStays) {
            impl->nowTouching = impl->touching;
            impl->RaiseEvents();
        }
        return;
    }
    // Cleared before the work so that changes made by the caller after this Step count towards the
    // next one.
    impl->changed = false;
    impl->StartTurns(dt, advance);
    if (advance) {
        impl->world.Step(dt, velocityIterations, positionIterations);
    }
    impl->FinishTurns();
    impl->FindTouching();
    impl->RaiseEvents();
    // Measured after FinishTurns has restored the spin, so the temporary rate of a turn does not
    // count as movement.
    impl->still = advance && impl->Still();
}

bool PhysicsWorld::Rested() const {
    return impl->skippedLast;
}

const std::vector<ContactEvent>& PhysicsWorld::Events() const {
    return impl->events;
}

// Tests the shapes at their present poses without the broad phase or the recorded contacts, so it
// reflects a SetPose made since the last Step. A collider compared with itself gives false.
bool PhysicsWorld::Overlaps(ColliderId a, ColliderId b) const {
    const Impl::Collider* first = impl->colliders.Find(a);
    const Impl::Collider* second = impl->colliders.Find(b);
    if (a == b || first == nullptr || second == nullptr || first->fixture == nullptr ||
        second->fixture == nullptr) {
        return false;
    }
    const b2Body* firstBody = first->fixture->GetBody();
    const b2Body* secondBody = second->fixture->GetBody();
    // A disabled collider was ruled out by its null fixture, but a disabled body keeps its
    // fixtures and needs its own check.
    if (!firstBody->IsEnabled() || !secondBody->IsEnabled()) {
        return false;
    }
    return b2TestOverlap(first->fixture->GetShape(), 0, second->fixture->GetShape(), 0,
                         firstBody->GetTransform(), secondBody->GetTransform());
}

// Works from the stored records rather than the fixtures, so disabled colliders are listed too,
// marked as not enabled.
std::vector<ColliderShape> PhysicsWorld::Shapes() const {
    std::vector<ColliderShape> shapes;
    impl->colliders.ForEach([&](ColliderId, const Impl::Collider& collider) {
        const Impl::Body* body = impl->bodies.Find(collider.body);
        if (body == nullptr) {
            return;
        }
        const b2Transform& transform = body->body->GetTransform();
        const b2Vec2 center = b2Mul(transform, ToPlane(collider.center));
        ColliderShape shape;
        shape.box = collider.box;
        shape.sensor = collider.sensor;
        shape.enabled = collider.enabled && body->enabled;
        shape.center = glm::vec3(center.x, body->height + collider.center.y, center.y);
        shape.halfExtents = collider.halfExtents;
        shape.radius = collider.radius;
        // The sum can leave the range of a heading, so it is wrapped: a body at 170 degrees with a
        // box at 20 gives 190, which becomes -170.
        shape.yaw = WrapAngle(ToYaw(transform.q.GetAngle()) + collider.yaw);
        shapes.push_back(shape);
    });
    return shapes;
}

}  // namespace host
