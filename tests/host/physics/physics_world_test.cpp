/*
 * Builds small physics worlds in memory, advances them in fixed steps and checks the poses,
 * contact events and shapes that result. The usual path is to create bodies, attach colliders to
 * them, set a velocity or pose, call Step, and only then read Events, which describes the step
 * just taken. A contact is listed twice, once from each side, so the helpers filter the list by
 * one collider and reduce its phase to a letter that tests can compare as strings. SensorRig packs
 * the most common setup, a sensor zone and a moving circle. Each test makes its own world, so none
 * depends on another or on their order.
 */
#include "host/physics/physics_world.h"

#include <gtest/gtest.h>

#include <algorithm>

#include <cmath>
#include <functional>
#include <limits>
#include <string>
#include <vector>

#include <glm/geometric.hpp>

namespace host {
namespace {

// Many expected numbers below follow from this step: a speed of 6 covers 6 * 0.02 = 0.12 per step,
// and 25 steps make half a second. Changing it means working those numbers out again.
constexpr float dt = 0.02f;
constexpr float pi = 3.14159265358979f;

// The events of the last step as seen from one collider.
std::vector<ContactEvent> EventsOf(const PhysicsWorld& world, ColliderId collider) {
    // Matching on one side only gives one entry per partner, although the world lists each pair
    // twice. The entries are copies, so they stay readable after the next step.
    std::vector<ContactEvent> result;
    for (const ContactEvent& event : world.Events()) {
        if (event.collider == collider) {
            result.push_back(event);
        }
    }
    return result;
}

// "-" for no event, otherwise E, S or X; one letter per step.
char PhaseLetter(const std::vector<ContactEvent>& events) {
    // Only the first event is looked at, so the letter is meaningful for a collider that has at
    // most one partner in the step. Tests with more partners have to look through the events
    // themselves.
    if (events.empty()) {
        return '-';
    }
    switch (events.front().phase) {
        case ContactPhase::Enter:
            return 'E';
        case ContactPhase::Stay:
            return 'S';
        case ContactPhase::Exit:
            return 'X';
    }
    // Reached only if the phase holds none of the three values above. The mark matches no expected
    // letter, so a comparison with it fails visibly.
    return '?';
}

// Collapses runs: "--EESSSX--" -> "-ESX-".
std::string Runs(const std::string& letters) {
    // Keeps the order of the phases and drops their lengths. A repeat that is not adjacent
    // survives: "ESSXES" becomes "ESXES", so a second entry still shows.
    std::string runs;
    for (const char letter : letters) {
        if (runs.empty() || runs.back() != letter) {
            runs.push_back(letter);
        }
    }
    return runs;
}

// Every event must have its mirror: same phase, the sides swapped.
void ExpectMirrored(const std::vector<ContactEvent>& events) {
    // Compares each event with the whole list, which is fine for the few events of a step. An
    // empty list passes, so callers must check separately that something was reported.
    for (const ContactEvent& e : events) {
        int mirrors = 0;
        for (const ContactEvent& m : events) {
            if (m.collider == e.otherCollider && m.otherCollider == e.collider) {
                ++mirrors;
                EXPECT_EQ(m.phase, e.phase);
                EXPECT_EQ(m.trigger, e.trigger);
                EXPECT_EQ(m.body, e.otherBody);
                EXPECT_EQ(m.otherBody, e.body);
                EXPECT_EQ(m.colliderUser, e.otherColliderUser);
                EXPECT_EQ(m.otherColliderUser, e.colliderUser);
                EXPECT_EQ(m.bodyUser, e.otherBodyUser);
                EXPECT_EQ(m.otherBodyUser, e.bodyUser);
            }
        }
        // Exactly one: zero means that a side was left out, two that the same pair was reported
        // twice.
        EXPECT_EQ(mirrors, 1) << "collider " << e.collider.Value() << " other "
                              << e.otherCollider.Value();
    }
}

// A static sensor box around the origin and a dynamic circle that can be placed in it.
struct SensorRig {
    // The world is held by value, so each rig starts empty and its ids mean something only
    // together with its own world.
    PhysicsWorld world;
    BodyId zoneBody;
    ColliderId zone;
    BodyId moverBody;
    ColliderId mover;

    // The user values 10, 11, 20 and 21 all differ, so an event that mixes up body with collider,
    // or one side with the other, cannot pass by luck.
    explicit SensorRig(glm::vec3 moverStart, BodyType zoneType = BodyType::Static) {
        zoneBody = world.CreateBody(zoneType, glm::vec3(0.0f), 0.0f, 10);
        // Half extents of 1 make the zone span -1 to 1. With the circle's radius of 0.4, the two
        // overlap along the x axis while the circle's center lies between -1.4 and 1.4, a stretch
        // of 2.8.
        zone = world.AddBox(zoneBody, glm::vec3(0.0f), glm::vec3(1.0f), 0.0f, true, 11);
        moverBody = world.CreateBody(BodyType::Dynamic, moverStart, 0.0f, 20);
        mover = world.AddCircle(moverBody, glm::vec3(0.0f), 0.4f, false, 21);
    }

    // Takes a whole step, so calling it twice to look at the same state gives two different
    // answers. The letter is the mover's view; the mirror check covers the zone's side.
    char StepLetter() {
        world.Step(dt);
        ExpectMirrored(world.Events());
        return PhaseLetter(EventsOf(world, mover));
    }
};

TEST(PhysicsWorldTest, CircleDrivenThroughSensorEntersStaysAndExits) {
    SensorRig rig(glm::vec3(-3.0f, 0.5f, 0.0f));
    std::string letters;
    for (int step = 0; step < 60; ++step) {
        rig.world.SetVelocity(rig.moverBody, glm::vec3(6.0f, 0.0f, 0.0f));
        const char letter = rig.StepLetter();
        letters.push_back(letter);
        // The phase describes the poses after the step, not before it.
        const bool overlapping = rig.world.Overlaps(rig.mover, rig.zone);
        // Ties the event to an independent query: Enter and Stay require an overlap now, while
        // Exit already belongs to a step that ended apart.
        EXPECT_EQ(overlapping, letter == 'E' || letter == 'S') << "step " << step;
        if (letter != '-') {
            const std::vector<ContactEvent> events = EventsOf(rig.world, rig.mover);
            // Stops the test here when the count is wrong, because the lines below index the first
            // event.
            ASSERT_EQ(events.size(), 1u);
            EXPECT_TRUE(events[0].trigger);
            EXPECT_EQ(events[0].otherCollider, rig.zone);
            EXPECT_EQ(events[0].otherColliderUser, 11u);
            EXPECT_EQ(events[0].bodyUser, 20u);
        }
    }
    EXPECT_EQ(Runs(letters), "-ESX-") << letters;
    EXPECT_EQ(std::count(letters.begin(), letters.end(), 'E'), 1);
    EXPECT_EQ(std::count(letters.begin(), letters.end(), 'X'), 1);
    // Crossing 2.8 + 2 * 0.01 of skin at 0.12 per step.
    EXPECT_NEAR(std::count(letters.begin(), letters.end(), 'S'), 2.82f / 0.12f, 1.5f);
    // 60 steps of 0.12 from -3 end at -3 + 7.2 = 4.2, which also shows that the sensor did not
    // slow the circle. The height is compared exactly, since movement in the plane must leave it
    // alone.
    const glm::vec3 end = rig.world.Position(rig.moverBody);
    EXPECT_NEAR(end.x, 4.2f, 1e-3f);
    EXPECT_EQ(end.y, 0.5f);
}

TEST(PhysicsWorldTest, BodyAtRestInSensorKeepsStaying) {
    for (const BodyType zoneType : {BodyType::Static, BodyType::Kinematic}) {
        SensorRig rig(glm::vec3(0.2f, 0.0f, 0.3f), zoneType);
        std::string letters;
        // Well past the time after which Box2D would put a resting body to sleep.
        for (int step = 0; step < 300; ++step) {
            // The 300 steps make 6 seconds without motion. Both sides must be reported in each of
            // them, so the count stays at 2 throughout.
            letters.push_back(rig.StepLetter());
            EXPECT_EQ(rig.world.Events().size(), 2u);
        }
        EXPECT_EQ(Runs(letters), "ES") << static_cast<int>(zoneType);
    }
}

// Once nothing moves a step is skipped, but it must report what a real one would, and any
// change (a teleport, a push, a new collider) wakes the world for the step after.
TEST(PhysicsWorldTest, AStillWorldRestsAndAnyChangeWakesIt) {
    SensorRig rig(glm::vec3(0.2f, 0.0f, 0.3f));
    // Rested is read after a step and tells about that step. The first one has an Enter to find
    // and is real; the second may be skipped, yet it still has to turn the Enter into a Stay.
    EXPECT_EQ(rig.StepLetter(), 'E');
    EXPECT_FALSE(rig.world.Rested());
    EXPECT_EQ(rig.StepLetter(), 'S');
    EXPECT_TRUE(rig.world.Rested());
    rig.world.SetVelocity(rig.moverBody, glm::vec3(0.0f));  // what it has already: no change
    EXPECT_EQ(rig.StepLetter(), 'S');
    EXPECT_TRUE(rig.world.Rested());

    // The visitor starts at x = 5, well clear of the zone, so its arrival makes no contact. The
    // next step must be a real one all the same, because a new body could have landed on
    // something.
    const BodyId visitor = rig.world.CreateBody(BodyType::Kinematic, glm::vec3(5, 0, 0), 0, 30);
    const ColliderId visitorCollider =
        rig.world.AddCircle(visitor, glm::vec3(0.0f), 0.3f, true, 31);
    rig.StepLetter();
    EXPECT_FALSE(rig.world.Rested());
    rig.StepLetter();
    EXPECT_TRUE(rig.world.Rested());
    // The teleport puts the visitor inside the zone but still clear of the mover: the centers are
    // about 0.76 apart and the radii add up to 0.7. That is why exactly one event is expected for
    // it.
    rig.world.SetPose(visitor, glm::vec3(-0.5f, 0, 0), 0);
    rig.StepLetter();
    EXPECT_FALSE(rig.world.Rested());
    ASSERT_EQ(EventsOf(rig.world, visitorCollider).size(), 1u);
    EXPECT_EQ(EventsOf(rig.world, visitorCollider)[0].phase, ContactPhase::Enter);

    rig.world.SetVelocity(rig.moverBody, glm::vec3(3.0f, 0, 0));
    rig.StepLetter();
    EXPECT_FALSE(rig.world.Rested());
    // One step at speed 3 moves the body by 0.06, from 0.2 to 0.26. Had the step been skipped, it
    // would still be at 0.2.
    EXPECT_NEAR(rig.world.Position(rig.moverBody).x, 0.2f + 3.0f * dt, 1e-4f);
}

// A body driven into a wall and then let go still has the wall's push stored: the world must
// not rest while that push could move it.
TEST(PhysicsWorldTest, ABodyJustStoppedAgainstAWallDoesNotRestEarly) {
    PhysicsWorld world;
    const BodyId wall = world.CreateBody(BodyType::Static, glm::vec3(0.0f), 0.0f, 1);
    world.AddBox(wall, glm::vec3(0.0f), glm::vec3(0.5f, 0.5f, 3.0f), 0.0f, false, 2);
    const BodyId player = world.CreateBody(BodyType::Dynamic, glm::vec3(-2, 0, 0), 0.0f, 3);
    world.AddCircle(player, glm::vec3(0.0f), 0.4f, false, 4);
    // The circle touches the wall at x = -0.5 - 0.4 = -0.9, which is 1.1 from its start, or about
    // 10 steps. The remaining steps press it against the wall, and the velocity is set anew each
    // time because the contact takes it away.
    for (int step = 0; step < 40; ++step) {
        world.SetVelocity(player, glm::vec3(6, 0, 0));
        world.Step(dt);
    }
    world.SetVelocity(player, glm::vec3(0.0f));
    glm::vec3 last = world.Position(player);
    for (int step = 0; step < 20; ++step) {
        world.Step(dt);
        const glm::vec3 now = world.Position(player);
        // The world may choose when to rest, so the test does not demand a certain step. It
        // demands that a rested step leaves the position exactly as it was, with no tolerance.
        if (world.Rested()) {
            EXPECT_EQ(now, last) << "a rested step moved the body";
        }
        last = now;
    }
    EXPECT_GT(0.5f + 0.4f + last.x, -0.02f);  // still against the wall, not in it
}

// An overlap can end without motion, by switching off or removing a participant. The cases go
// through both sides, and through collider and body, since each goes by a different call.
TEST(PhysicsWorldTest, LeavingOverlapWithoutExitStopsStayAndReenablingEntersAgain) {
    struct Case {
        const char* name;
        std::function<void(SensorRig&)> leave;
        std::function<void(SensorRig&)> rejoin;  // empty when the participant is gone
    };
    const std::vector<Case> cases = {
        {"disable zone collider", [](SensorRig& r) { r.world.SetColliderEnabled(r.zone, false); },
         [](SensorRig& r) { r.world.SetColliderEnabled(r.zone, true); }},
        {"disable mover collider", [](SensorRig& r) { r.world.SetColliderEnabled(r.mover, false); },
         [](SensorRig& r) { r.world.SetColliderEnabled(r.mover, true); }},
        {"disable zone body", [](SensorRig& r) { r.world.SetBodyEnabled(r.zoneBody, false); },
         [](SensorRig& r) { r.world.SetBodyEnabled(r.zoneBody, true); }},
        {"disable mover body", [](SensorRig& r) { r.world.SetBodyEnabled(r.moverBody, false); },
         [](SensorRig& r) { r.world.SetBodyEnabled(r.moverBody, true); }},
        {"remove zone collider", [](SensorRig& r) { r.world.RemoveCollider(r.zone); }, nullptr},
        {"destroy mover body", [](SensorRig& r) { r.world.DestroyBody(r.moverBody); }, nullptr},
        {"destroy zone body", [](SensorRig& r) { r.world.DestroyBody(r.zoneBody); }, nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        SensorRig rig(glm::vec3(0.0f));
        for (int step = 0; step < 5; ++step) {
            rig.world.Step(dt);
        }
        // Makes sure that the contact is established before it is broken. Without this the empty
        // lists below would prove nothing.
        ASSERT_EQ(PhaseLetter(EventsOf(rig.world, rig.zone)), 'S');
        c.leave(rig);
        for (int step = 0; step < 5; ++step) {
            rig.world.Step(dt);
            // Not even an Exit is expected: the contact just stops being reported. Code that pairs
            // each Enter with an Exit must therefore handle a disabled or removed partner itself.
            EXPECT_TRUE(rig.world.Events().empty());
        }
        // In the removal cases one of these ids no longer names anything, and the query has to
        // answer false for it.
        EXPECT_FALSE(rig.world.Overlaps(rig.zone, rig.mover));
        // A std::function made from nullptr tests as false, and calling it would throw, so cases
        // with nothing left to bring back end here.
        if (!c.rejoin) {
            continue;
        }
        c.rejoin(rig);
        // The contact counts as new after the gap: Enter first, and Stay only from the step after.
        EXPECT_EQ(rig.StepLetter(), 'E');
        EXPECT_EQ(rig.StepLetter(), 'S');
    }
}

TEST(PhysicsWorldTest, ToggledOffAndOnBetweenStepsEntersAgain) {
    SensorRig rig(glm::vec3(0.0f));
    EXPECT_EQ(rig.StepLetter(), 'E');
    EXPECT_EQ(rig.StepLetter(), 'S');
    // No step runs between off and on, so the world never steps with the zone disabled. The
    // contact must begin anew even so: switching off drops it at once instead of waiting for the
    // next step to notice.
    rig.world.SetColliderEnabled(rig.zone, false);
    rig.world.SetColliderEnabled(rig.zone, true);
    EXPECT_EQ(rig.StepLetter(), 'E');
    rig.world.SetBodyEnabled(rig.moverBody, false);
    rig.world.SetBodyEnabled(rig.moverBody, true);
    EXPECT_EQ(rig.StepLetter(), 'E');
    EXPECT_EQ(rig.StepLetter(), 'S');
}

// Distance from a point to the surface of a box (negative inside), in the box's own frame.
float DistanceOutsideBox(glm::vec3 point, glm::vec3 center, glm::vec3 half, float yaw) {
    // Works in the plane only; the height is ignored.
    const glm::vec3 d = point - center;
    // Undo the yaw: world = (x cos + z sin, -x sin + z cos).
    const float lx = d.x * std::cos(yaw) - d.z * std::sin(yaw);
    const float lz = d.x * std::sin(yaw) + d.z * std::cos(yaw);
    // Each q tells how far the point lies beyond a pair of sides, negative when between them.
    // Outside, the first term is the straight distance: q of 0.3 and 0.4 give 0.5. Inside, that
    // term is 0 and the larger q names the nearest side: -0.2 and -0.6 give -0.2.
    const float qx = std::fabs(lx) - half.x;
    const float qz = std::fabs(lz) - half.z;
    const float outside = std::hypot(std::max(qx, 0.0f), std::max(qz, 0.0f));
    return outside + std::min(std::max(qx, qz), 0.0f);
}

TEST(PhysicsWorldTest, StaticBoxStopsDrivenCircle) {
    struct Case {
        glm::vec3 start;
        float boxYaw;
    };
    const glm::vec3 half(1.0f, 0.5f, 0.6f);
    const std::vector<Case> cases = {
        {{-3.0f, 0.0f, 0.0f}, 0.0f}, {{3.0f, 0.0f, 0.0f}, 0.0f},  {{0.0f, 0.0f, -3.0f}, 0.0f},
        {{0.0f, 0.0f, 3.0f}, 0.0f},  {{-3.0f, 0.0f, 0.1f}, 0.7f}, {{2.5f, 0.0f, 2.5f}, 0.0f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.start.x << "," << c.start.z << " yaw " << c.boxYaw);
        PhysicsWorld world;
        const BodyId table = world.CreateBody(BodyType::Static, glm::vec3(0.0f), 0.0f, 1);
        const ColliderId top = world.AddBox(table, glm::vec3(0.0f), half, c.boxYaw, false, 2);
        const BodyId player = world.CreateBody(BodyType::Dynamic, c.start, 0.0f, 3);
        const ColliderId body = world.AddCircle(player, glm::vec3(0.0f), 0.4f, false, 4);
        // Aims at the box's center with speed 6 from wherever the case starts. 100 steps could
        // cover 12 units, far more than the distance to the box, so a circle that is not held back
        // would go right through.
        const glm::vec3 drive = -6.0f * glm::normalize(c.start);
        bool touched = false;
        for (int step = 0; step < 100; ++step) {
            world.SetVelocity(player, drive);
            world.Step(dt);
            const float gap =
                DistanceOutsideBox(world.Position(player), glm::vec3(0.0f), half, c.boxYaw);
            // The gap is measured from the circle's center, so touching means 0.4, its radius. The
            // 0.02 allows for a slight sinking in; checking after each step also catches a passage
            // that ends outside again.
            ASSERT_GT(gap, 0.4f - 0.02f) << "step " << step;
            for (const ContactEvent& event : EventsOf(world, body)) {
                EXPECT_FALSE(event.trigger);
                EXPECT_EQ(event.otherCollider, top);
                touched = true;
            }
        }
        EXPECT_TRUE(touched);
        // The push of an off-center hit would turn a freely rotating body. Here the heading must
        // stay exactly 0, even for the turned box and the corner.
        EXPECT_EQ(world.Yaw(player), 0.0f);  // no spin from the contact
    }
}

TEST(PhysicsWorldTest, YawFacesPlusZAndTurnsTowardsPlusX) {
    PhysicsWorld world;
    const BodyId body =
        world.CreateBody(BodyType::Kinematic, glm::vec3(2.0f, 1.0f, 3.0f), pi / 2.0f, 0);
    world.AddBox(body, glm::vec3(0.0f, 0.25f, 1.0f), glm::vec3(0.1f, 0.2f, 0.3f), 0.3f, true, 0);
    std::vector<ColliderShape> shapes = world.Shapes();
    // At a yaw of pi / 2 the collider's local +z offset of 1 points along +x, so the center goes
    // from x = 2 to 3 while z stays 3. The height offset is simply added, 1 + 0.25, and so are the
    // two yaws.
    ASSERT_EQ(shapes.size(), 1u);
    EXPECT_NEAR(shapes[0].center.x, 3.0f, 1e-5f);
    EXPECT_NEAR(shapes[0].center.y, 1.25f, 1e-5f);
    EXPECT_NEAR(shapes[0].center.z, 3.0f, 1e-5f);
    EXPECT_NEAR(shapes[0].yaw, pi / 2.0f + 0.3f, 1e-5f);
    EXPECT_EQ(shapes[0].halfExtents, glm::vec3(0.1f, 0.2f, 0.3f));
    EXPECT_TRUE(shapes[0].box && shapes[0].sensor && shapes[0].enabled);

    world.SetPose(body, glm::vec3(0.0f), 0.0f);
    world.SetAngularVelocity(body, 1.0f);
    world.SetVelocity(body, glm::vec3(1.0f, 7.0f, 2.0f));
    // The vertical part of a velocity is dropped, so the 7 reads back as 0 and the height does not
    // change below.
    EXPECT_EQ(world.Velocity(body), glm::vec3(1.0f, 0.0f, 2.0f));
    EXPECT_FLOAT_EQ(world.AngularVelocity(body), 1.0f);
    // 25 steps of 0.02 are half a second: a yaw of 0.5 at a rate of 1, and a move of 0.5 in x and
    // 1 in z.
    for (int step = 0; step < 25; ++step) {
        world.Step(dt);
    }
    EXPECT_NEAR(world.Yaw(body), 0.5f, 1e-4f);
    EXPECT_NEAR(world.Position(body).x, 0.5f, 1e-4f);
    EXPECT_NEAR(world.Position(body).z, 1.0f, 1e-4f);
    EXPECT_EQ(world.Position(body).y, 0.0f);
    // The earlier list is a copy from before the steps, so it is fetched again. The collider's
    // offset of 1 has turned with the body and now points along (sin 0.5, cos 0.5).
    shapes = world.Shapes();
    EXPECT_NEAR(shapes[0].center.x, 0.5f + std::sin(0.5f), 1e-4f);
    EXPECT_NEAR(shapes[0].center.z, 1.0f + std::cos(0.5f), 1e-4f);
}

TEST(PhysicsWorldTest, MoveRotationReachesHeadingAtEndOfNextStep) {
    for (const BodyType type : {BodyType::Static, BodyType::Kinematic, BodyType::Dynamic}) {
        SCOPED_TRACE(static_cast<int>(type));
        PhysicsWorld world;
        const BodyId body = world.CreateBody(type, glm::vec3(1.0f, 0.0f, 1.0f), 0.0f, 0);
        world.AddCircle(body, glm::vec3(0.0f), 0.4f, false, 0);
        world.AddBox(body, glm::vec3(0.0f, 0.0f, 1.0f), glm::vec3(0.1f), 0.0f, false, 0);
        world.MoveRotation(body, pi / 2.0f);
        EXPECT_EQ(world.Yaw(body), 0.0f);  // nothing until the step
        world.Step(dt);
        EXPECT_NEAR(world.Yaw(body), pi / 2.0f, 1e-5f);
        // The turn is done within one step and leaves no spin behind, or the body would keep
        // turning in the next.
        EXPECT_EQ(world.AngularVelocity(body), 0.0f);
        // Index 1 is the box, which was added second. Its offset of 1 along z points along x after
        // the quarter turn, giving 1 + 1 = 2.
        EXPECT_NEAR(world.Shapes()[1].center.x, 2.0f, 1e-5f);
        // Across the +-pi seam, and the last request before a step wins.
        world.MoveRotation(body, 1.0f);
        world.MoveRotation(body, 3.0f);
        world.Step(dt);
        // From 3 to -3 the short way crosses pi and is only about 0.28, while the long way through
        // 0 is 6. The result must read as -3, not as the same heading plus a full turn.
        world.MoveRotation(body, -3.0f);
        world.Step(dt);
        EXPECT_NEAR(world.Yaw(body), -3.0f, 1e-5f);
        world.Step(dt);
        EXPECT_NEAR(world.Yaw(body), -3.0f, 1e-5f);
        EXPECT_NEAR(world.Position(body).x, 1.0f, 1e-5f);
        EXPECT_NEAR(world.Position(body).z, 1.0f, 1e-5f);
        // A teleport cancels the turn.
        world.MoveRotation(body, 0.5f);
        // The pending turn to 0.5 must be forgotten, otherwise the next step would undo the
        // heading of 2 set here.
        world.SetPose(body, glm::vec3(0.0f), 2.0f);
        world.Step(dt);
        EXPECT_NEAR(world.Yaw(body), 2.0f, 1e-5f);
    }
}

TEST(PhysicsWorldTest, StaleAndNullIdsAreIgnored) {
    PhysicsWorld world;
    const BodyId gone = world.CreateBody(BodyType::Dynamic, glm::vec3(0.0f), 0.0f, 1);
    const ColliderId goneCollider = world.AddCircle(gone, glm::vec3(0.0f), 0.5f, false, 2);
    world.DestroyBody(gone);
    // The new ones take the freed slots.
    const BodyId body = world.CreateBody(BodyType::Dynamic, glm::vec3(1.0f, 0.0f, 0.0f), 0.0f, 3);
    const ColliderId collider = world.AddCircle(body, glm::vec3(0.0f), 0.5f, false, 4);
    // An id has to differ from the one that held its slot before. If they were equal, the stale
    // calls below would hit the new body and collider.
    ASSERT_NE(body, gone);
    ASSERT_NE(collider, goneCollider);
    const BodyId zone = world.CreateBody(BodyType::Static, glm::vec3(0.0f), 0.0f, 5);
    const ColliderId zoneCollider =
        world.AddBox(zone, glm::vec3(0.0f), glm::vec3(2.0f), 0.0f, true, 6);
    for (const BodyId stale : {gone, BodyId{0}, BodyId{0xffffffffu}}) {
        // Adding to a body that does not exist reports failure through an id that tests as false.
        EXPECT_FALSE(world.AddBox(stale, glm::vec3(0.0f), glm::vec3(1.0f), 0.0f, false, 0));
        EXPECT_FALSE(world.AddCircle(stale, glm::vec3(0.0f), 1.0f, false, 0));
        world.SetPose(stale, glm::vec3(9.0f), 1.0f);
        world.SetVelocity(stale, glm::vec3(9.0f));
        world.SetAngularVelocity(stale, 9.0f);
        world.MoveRotation(stale, 1.0f);
        world.SetBodyEnabled(stale, false);
        world.DestroyBody(stale);
        // Reading through a bad id gives zeros, so a caller cannot tell a missing body from one
        // that rests at the origin by this alone.
        EXPECT_EQ(world.Position(stale), glm::vec3(0.0f));
        EXPECT_EQ(world.Velocity(stale), glm::vec3(0.0f));
        EXPECT_EQ(world.Yaw(stale), 0.0f);
        EXPECT_EQ(world.AngularVelocity(stale), 0.0f);
    }
    for (const ColliderId stale : {goneCollider, ColliderId{0}, ColliderId{0xffffffffu}}) {
        world.SetColliderEnabled(stale, false);
        world.RemoveCollider(stale);
        EXPECT_FALSE(world.Overlaps(stale, zoneCollider));
    }
    world.Step(dt);
    // The stale calls tried to move, push, turn, disable and destroy. The live body is exactly
    // where it was created, both live shapes are still there, and its contact with the zone is
    // reported.
    EXPECT_EQ(world.Position(body), glm::vec3(1.0f, 0.0f, 0.0f));
    EXPECT_EQ(world.Shapes().size(), 2u);
    EXPECT_EQ(EventsOf(world, collider).size(), 1u);
    EXPECT_FALSE(world.Overlaps(collider, collider));
}

TEST(PhysicsWorldTest, RemovingWhileIteratingEventsIsSafe) {
    PhysicsWorld world;
    const BodyId zone = world.CreateBody(BodyType::Static, glm::vec3(0.0f), 0.0f, 0);
    world.AddBox(zone, glm::vec3(0.0f), glm::vec3(3.0f), 0.0f, true, 0);
    for (int i = 0; i < 5; ++i) {
        const BodyId mover = world.CreateBody(
            BodyType::Dynamic, glm::vec3(static_cast<float>(i) - 2.0f, 0.0f, 0.0f), 0.0f, 0);
        world.AddCircle(mover, glm::vec3(0.0f), 0.3f, false, 0);
        world.AddCircle(mover, glm::vec3(0.0f, 0.0f, 0.2f), 0.3f, true, 0);
    }
    world.Step(dt);
    const std::vector<ContactEvent>& events = world.Events();
    const std::size_t count = events.size();
    // 5 movers with 2 circles each, reported from 2 sides, make 20. The movers stand 1 apart, too
    // far for their circles to meet, and the two circles of one body overlap without being
    // reported.
    ASSERT_EQ(count, 20u);  // each mover's two circles in the zone, both sides
    // The loop holds a reference into the world's own list, so the calls inside must not touch
    // that list. Later events also name bodies that are already destroyed, and those calls have to
    // do nothing.
    for (const ContactEvent& event : events) {
        world.DestroyBody(event.body);
        world.RemoveCollider(event.otherCollider);
        world.SetBodyEnabled(event.otherBody, false);
    }
    EXPECT_EQ(events.size(), count);
    world.Step(dt);
    // Each side appears once as the event's body, so the loop has destroyed the zone as well as
    // the movers and nothing is left to meet.
    EXPECT_TRUE(world.Events().empty());
}

TEST(PhysicsWorldTest, EventsAreSortedAndRepeatExactly) {
    // Builds a fresh world on each call with the same calls in the same order, so even the ids
    // must agree between the runs.
    auto run = [] {
        PhysicsWorld world;
        for (int i = 0; i < 3; ++i) {
            const BodyId zone = world.CreateBody(
                BodyType::Static, glm::vec3(0.0f, 0.0f, 2.0f * static_cast<float>(i)), 0.0f, 0);
            world.AddBox(zone, glm::vec3(0.0f), glm::vec3(0.8f), 0.4f, true, 0);
        }
        std::vector<BodyId> movers;
        for (int i = 0; i < 6; ++i) {
            movers.push_back(world.CreateBody(
                BodyType::Dynamic, glm::vec3(-3.0f, 0.0f, static_cast<float>(i)), 0.0f, 0));
            world.AddCircle(movers.back(), glm::vec3(0.0f), 0.45f, false, 0);
        }
        std::vector<std::vector<ContactEvent>> log;
        for (int step = 0; step < 80; ++step) {
            for (std::size_t i = 0; i < movers.size(); ++i) {
                // The factor 7 shifts each mover's wave by 0.7 radians against the one before, so
                // they weave differently and enter the zones at different steps.
                const float wobble = std::sin(0.1f * static_cast<float>(step + 7 * i));
                world.SetVelocity(movers[i], glm::vec3(4.0f, 0.0f, 3.0f * wobble));
            }
            world.Step(dt);
            // Stores a copy, because the world's list describes only its latest step.
            log.push_back(world.Events());
        }
        return log;
    };
    const auto first = run();
    const auto second = run();
    ASSERT_EQ(first.size(), second.size());
    std::size_t total = 0;
    for (std::size_t step = 0; step < first.size(); ++step) {
        const auto& a = first[step];
        const auto& b = second[step];
        ASSERT_EQ(a.size(), b.size()) << "step " << step;
        total += a.size();
        for (std::size_t i = 0; i < a.size(); ++i) {
            EXPECT_EQ(a[i].collider, b[i].collider);
            EXPECT_EQ(a[i].otherCollider, b[i].otherCollider);
            EXPECT_EQ(a[i].phase, b[i].phase);
            if (i > 0) {
                // Ordered by the collider and then by its partner. The comparison is strict, so a
                // pair listed twice from the same side fails too.
                const bool ordered = a[i - 1].collider < a[i].collider ||
                                     (a[i - 1].collider == a[i].collider &&
                                      a[i - 1].otherCollider < a[i].otherCollider);
                EXPECT_TRUE(ordered) << "step " << step << " event " << i;
            }
        }
    }
    // Keeps the test from passing on two equally empty logs.
    EXPECT_GT(total, 100u);
}

TEST(PhysicsWorldTest, WhichBodyTypesMeet) {
    struct Case {
        BodyType first;
        bool firstSensor;
        BodyType second;
        bool secondSensor;
        bool meet;
    };
    // In these cases two static bodies do not meet, even with a sensor. A pair without a dynamic
    // body needs a sensor, and a pair with a dynamic one meets either way.
    const std::vector<Case> cases = {
        {BodyType::Kinematic, true, BodyType::Static, false, true},
        {BodyType::Kinematic, false, BodyType::Static, true, true},
        {BodyType::Kinematic, false, BodyType::Kinematic, true, true},
        {BodyType::Kinematic, false, BodyType::Static, false, false},
        {BodyType::Kinematic, false, BodyType::Kinematic, false, false},
        {BodyType::Static, true, BodyType::Static, false, false},
        {BodyType::Dynamic, true, BodyType::Dynamic, true, true},
        {BodyType::Dynamic, false, BodyType::Kinematic, false, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << static_cast<int>(c.first) << c.firstSensor
                                        << static_cast<int>(c.second) << c.secondSensor);
        PhysicsWorld world;
        const BodyId a = world.CreateBody(c.first, glm::vec3(0.0f), 0.0f, 0);
        const ColliderId ca = world.AddCircle(a, glm::vec3(0.0f), 0.5f, c.firstSensor, 0);
        const BodyId b = world.CreateBody(c.second, glm::vec3(0.3f, 0.0f, 0.0f), 0.0f, 0);
        world.AddBox(b, glm::vec3(0.0f), glm::vec3(0.5f), 0.0f, c.secondSensor, 0);
        world.Step(dt);
        EXPECT_EQ(world.Events().size(), c.meet ? 2u : 0u);
        EXPECT_EQ(PhaseLetter(EventsOf(world, ca)), c.meet ? 'E' : '-');
    }
}

TEST(PhysicsWorldTest, BadNumbersDoNotBreakTheWorld) {
    const float nan = std::numeric_limits<float>::quiet_NaN();
    const float inf = std::numeric_limits<float>::infinity();
    PhysicsWorld world;
    // Nothing here is expected to be rejected in a particular way. The checks at the end ask only
    // that poses are finite and that listed shapes have a positive size.
    const BodyId odd = world.CreateBody(BodyType::Dynamic, glm::vec3(nan, inf, -inf), nan, 0);
    world.AddBox(odd, glm::vec3(nan), glm::vec3(0.0f), inf, false, 0);
    world.AddCircle(odd, glm::vec3(inf), -1.0f, true, 0);
    world.AddCircle(odd, glm::vec3(0.0f), 0.0f, false, 0);
    const BodyId body = world.CreateBody(BodyType::Dynamic, glm::vec3(5.0f, 0.0f, 5.0f), 1.0f, 0);
    world.AddBox(body, glm::vec3(0.0f), glm::vec3(1e30f), 0.0f, false, 0);
    // The yaw of 0 in this call is valid and only the position is bad. Since the body must still
    // have its yaw of 1 at the end, such a call may not be applied by halves.
    world.SetPose(body, glm::vec3(nan), 0.0f);
    world.SetPose(body, glm::vec3(0.0f), inf);
    world.SetVelocity(body, glm::vec3(inf, 0.0f, 0.0f));
    world.SetAngularVelocity(body, nan);
    world.MoveRotation(body, nan);
    // The bad step lengths stand between two ordinary ones, so the last step shows whether the
    // world still works after them.
    for (const float step : {dt, 0.0f, -1.0f, nan, inf, dt}) {
        world.Step(step);
    }
    for (const BodyId id : {odd, body}) {
        const glm::vec3 p = world.Position(id);
        EXPECT_TRUE(std::isfinite(p.x) && std::isfinite(p.y) && std::isfinite(p.z));
        EXPECT_TRUE(std::isfinite(world.Yaw(id)));
    }
    EXPECT_NEAR(world.Yaw(body), 1.0f, 1e-5f);
    for (const ColliderShape& shape : world.Shapes()) {
        EXPECT_GT(shape.box ? shape.halfExtents.x : shape.radius, 0.0f);
    }
}

TEST(PhysicsWorldTest, StepWithoutTimeStillSeesTeleports) {
    SensorRig rig(glm::vec3(-5.0f, 0.0f, 0.0f));
    EXPECT_EQ(rig.StepLetter(), '-');
    rig.world.SetPose(rig.moverBody, glm::vec3(0.5f, 0.0f, 0.0f), 0.0f);
    // No time passes, so nothing moves by velocity, but overlaps are still worked out from the new
    // pose. At x = 0.5 the circle is within the zone, hence the Enter.
    rig.world.Step(0.0f);
    EXPECT_EQ(PhaseLetter(EventsOf(rig.world, rig.mover)), 'E');
    EXPECT_EQ(rig.world.Position(rig.moverBody).x, 0.5f);
}

}  // namespace
}  // namespace host
