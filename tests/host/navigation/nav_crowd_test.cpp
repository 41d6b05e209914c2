/*
 * Walks simulated agents over a mesh of a 24 x 30 m hall and checks where a `NavCrowd` takes them,
 * stops them or holds them. Hall builds the mesh, sometimes with boxes cut out of it; each test
 * then attaches it to a crowd, adds agents, gives destinations and advances the crowd in fixed
 * steps. Tests that wait for arrival go through RunUntilArrived, which can also watch that nobody
 * enters a box. Later tests cover what disturbs a walk: a mesh rebuilt or detached, agents in the
 * way, changed parameters, a full crowd, and unknown ids or values that are not numbers.
 */
#include "host/navigation/nav_crowd.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "host/navigation/nav_mesh.h"
#include "tests/host/navigation/nav_test_halls.h"

namespace host {
namespace {

using navtest::Box;
using navtest::Floor;

// Seconds per update, so step counts read as time: 60 updates are one second, 240 are four.
constexpr float kStep = 1.0f / 60;

// A failed build is recorded with EXPECT, since ASSERT cannot be used in a function that returns a
// value; the test then goes on with the mesh as Build left it.
NavMesh Hall(const std::vector<NavObstacle>& boxes) {
    NavMesh mesh;
    std::string error;
    EXPECT_TRUE(mesh.Build({Floor(0, 0, 24, 30)}, boxes, NavBuildSettings{}, &error)) << error;
    return mesh;
}

// Steps until every agent is stopped at its target (or the time runs out); returns the seconds
// taken, or a negative number if some agent never arrived.
float RunUntilArrived(NavCrowd& crowd, const std::vector<AgentId>& ids, float maxSeconds,
                      const std::vector<NavObstacle>& boxes = {}) {
    // Counting starts at 1, so even an arrival on the first update returns a time above 0 and
    // cannot be confused with the -1 of a failure.
    for (int step = 1; step <= static_cast<int>(maxSeconds / kStep); ++step) {
        crowd.Update(kStep);
        bool allArrived = true;
        for (AgentId id : ids) {
            const glm::vec3 p = crowd.Position(id);
            // Checked after every update, not only at the end, so an agent that cuts through a box
            // on its way fails even if it stops in the right place. With no boxes given nothing is
            // checked here.
            for (std::size_t b = 0; b < boxes.size(); ++b) {
                if (navtest::Inside(boxes[b], p)) {
                    ADD_FAILURE() << "agent " << id << " inside box " << b << " at " << p.x << ", "
                                  << p.z << " after " << step * kStep << " s";
                    return -1;
                }
            }
            // The speed must be exactly 0 and the distance within the default stopping distance,
            // both in the same step for all agents. An agent without a path has a remaining
            // distance of 0 and so counts as arrived once it stands; where that matters, check
            // HasPath first.
            allArrived = allArrived && glm::length(crowd.Velocity(id)) == 0 &&
                         crowd.RemainingDistance(id) <= AgentParams{}.stoppingDistance;
        }
        if (allArrived) {
            return step * kStep;
        }
    }
    return -1;
}

// Points over the whole hall, clear of the boxes and far enough apart for agents to stand on.
std::vector<glm::vec3> SpreadTargets(const NavMesh& mesh, const std::vector<NavObstacle>& boxes,
                                     std::size_t count) {
    // Grid points 2.5 m apart: x from 1.5 to 21.5 (9 columns) and z from 2 to 27 (11 rows), so at
    // most 99 before the boxes take some away.
    std::vector<glm::vec3> candidates;
    for (float z = 2; z < 29.5f; z += 2.5f) {
        for (float x = 1.5f; x < 23; x += 2.5f) {
            bool clear = mesh.IsOnMesh({x, 0, z});
            for (const NavObstacle& box : boxes) {
                // More than 0.6 m from the box's sides, measured in the box's own turned frame, so
                // the turned tables are kept clear of as well.
                clear = clear && navtest::DistanceOutside(box, {x, 0, z}) > 0.6f;
            }
            if (clear) {
                candidates.emplace_back(x, 0, z);
            }
        }
    }
    std::vector<glm::vec3> targets;
    for (std::size_t i = 0; i < count && i < candidates.size(); ++i) {
        // Takes candidates at even intervals instead of the first ones, which would all lie near
        // the entrance. With 99 candidates and a count of 12 the indices are 0, 8, 16, 24 and so
        // on up to 90. Fewer candidates than asked for give a shorter list.
        targets.push_back(candidates[i * candidates.size() / count]);
    }
    return targets;
}

TEST(NavCrowdTest, AgentsFromTheEntranceAllReachTheirSpotsWithoutEnteringBoxes) {
    const std::vector<NavObstacle> boxes = navtest::HallBoxes();
    const NavMesh mesh = Hall(boxes);
    const std::vector<glm::vec3> targets = SpreadTargets(mesh, boxes, 30);
    // SpreadTargets may return fewer points than asked, which would quietly make the crowd
    // smaller.
    ASSERT_EQ(targets.size(), 30u);
    NavCrowd crowd;
    crowd.Attach(mesh);
    std::vector<AgentId> ids;
    for (const glm::vec3& target : targets) {
        // All thirty start on the same point, so they have to get apart from one another before
        // they can spread over the hall.
        ids.push_back(crowd.AddAgent({12, 0, 1}, AgentParams{}));
        crowd.SetDestination(ids.back(), target);
    }
    const float seconds = RunUntilArrived(crowd, ids, 60, boxes);
    ASSERT_GT(seconds, 0) << "not every agent arrived within 60 s";
    for (std::size_t i = 0; i < ids.size(); ++i) {
        EXPECT_TRUE(crowd.HasPath(ids[i])) << "a stopped agent keeps its target";
        EXPECT_LE(glm::distance(crowd.Position(ids[i]), targets[i]), 0.1f + 1e-3f) << i;
        EXPECT_TRUE(mesh.IsOnMesh(crowd.Position(ids[i]))) << i;
    }
}

// Two new crowds on the same mesh get the same agents, targets and steps, and the positions after
// every update are compared with no tolerance: a difference in the last bit fails.
TEST(NavCrowdTest, TheSameInputsGiveTheSameWalk) {
    const std::vector<NavObstacle> boxes = navtest::HallBoxes();
    const NavMesh mesh = Hall(boxes);
    const std::vector<glm::vec3> targets = SpreadTargets(mesh, boxes, 12);
    std::vector<std::vector<glm::vec3>> runs;
    for (int run = 0; run < 2; ++run) {
        NavCrowd crowd;
        crowd.Attach(mesh);
        for (const glm::vec3& target : targets) {
            crowd.SetDestination(crowd.AddAgent({12, 0, 1}, AgentParams{}), target);
        }
        std::vector<glm::vec3> trace;
        for (int step = 0; step < 240; ++step) {
            crowd.Update(kStep);
            // Counts on a new crowd giving out ids 0, 1, 2 and so on without gaps. An id that is
            // not in the crowd would read as the origin in both runs and compare equal, hiding a
            // difference.
            for (AgentId id = 0; id < crowd.AgentCount(); ++id) {
                trace.push_back(crowd.Position(id));
            }
        }
        runs.push_back(trace);
    }
    EXPECT_EQ(runs[0], runs[1]);
}

TEST(NavCrowdTest, AgentsAddedOffTheMeshArePlacedOnIt) {
    const std::vector<NavObstacle> boxes = {Box(12, 15, 4, 4)};
    const NavMesh mesh = Hall(boxes);
    NavCrowd crowd;
    crowd.Attach(mesh);
    struct Case {
        glm::vec3 asked;
        glm::vec3 expected;
    };
    // The mesh ends 0.3 m short of the floor's edges and of boxes, which gives the expected
    // points: x = -5 goes to 0.3, the far corner (24, 30) becomes (23.7, 29.7), and the box, whose
    // +z side is at 15 + 2 = 17, puts the agent at 17.3.
    const Case cases[] = {
        {{-5, 0, 10}, {0.3f, 0, 10}},       // beside the hall
        {{5, 3, 5}, {5, 0, 5}},             // above the floor
        {{12, 0, 16.5f}, {12, 0, 17.3f}},   // inside the box, nearest its +z side
        {{40, -2, 40}, {23.7f, 0, 29.7f}},  // far off, below
    };
    for (const Case& c : cases) {
        const AgentId id = crowd.AddAgent(c.asked, AgentParams{});
        ASSERT_GE(id, 0);
        const glm::vec3 placed = crowd.Position(id);
        EXPECT_TRUE(mesh.IsOnMesh(placed));
        EXPECT_NEAR(glm::distance(placed, c.expected), 0, 0.1f)
            << placed.x << ", " << placed.y << ", " << placed.z;
    }
    const float nan = std::numeric_limits<float>::quiet_NaN();
    // A position that is not a number has no nearest point on the mesh, so the agent is refused
    // with -1.
    EXPECT_EQ(crowd.AddAgent({nan, 0, 0}, AgentParams{}), -1);
}

TEST(NavCrowdTest, ARebuildKeepsAgentsWhereTheyAreAndWhereTheyGo) {
    NavMesh mesh = Hall({});
    NavCrowd crowd;
    crowd.Attach(mesh);
    const AgentId walker = crowd.AddAgent({2, 0, 2}, AgentParams{});
    const AgentId idle = crowd.AddAgent({20, 0, 5}, AgentParams{});
    crowd.SetDestination(walker, {2, 0, 28});
    for (int step = 0; step < 60; ++step) {
        crowd.Update(kStep);
    }
    const glm::vec3 before = crowd.Position(walker);
    // Makes sure the walker is under way, at least 1.5 m from its start, before the mesh is
    // changed beneath it.
    ASSERT_GT(before.z, 3.5f);

    // Rebuilt with a box across the way. Until it is attached the crowd still walks the mesh it
    // had, which it keeps alive.
    const std::vector<NavObstacle> wall = {Box(6, 15, 12, 1)};
    std::string error;
    ASSERT_TRUE(mesh.Build({Floor(0, 0, 24, 30)}, wall, NavBuildSettings{}, &error)) << error;
    crowd.Update(kStep);
    {
        // This mesh is destroyed at the closing brace, and the update after it runs while the
        // crowd is still attached to it.
        NavMesh gone = Hall({});
        crowd.Attach(gone);
    }
    crowd.Update(kStep);
    crowd.Attach(mesh);
    EXPECT_EQ(crowd.AgentCount(), 2);
    // Two updates have run since `before` was read, so a walker on the move may be a little
    // further on; the idle agent gets only rounding.
    EXPECT_NEAR(glm::distance(crowd.Position(walker), before), 0, 0.2f);
    EXPECT_NEAR(glm::distance(crowd.Position(idle), glm::vec3(20, 0, 5)), 0, 1e-3f);
    EXPECT_TRUE(crowd.HasPath(walker));
    EXPECT_FALSE(crowd.HasPath(idle));
    // The wall covers x 0 to 12 and the walker is at x = 2, so the new path has to go round the
    // end at x = 12. A path kept from the old mesh would be about 28 - before.z long and fail.
    EXPECT_GT(crowd.RemainingDistance(walker), (28 - before.z) + 5) << "around the new wall";
    EXPECT_GT(RunUntilArrived(crowd, {walker}, 30, wall), 0);

    // An unbuilt mesh detaches: agents keep their places and stand still.
    crowd.Attach(NavMesh());
    crowd.SetDestination(idle, {20, 0, 25});
    crowd.Update(kStep);
    EXPECT_NEAR(glm::distance(crowd.Position(idle), glm::vec3(20, 0, 5)), 0, 1e-3f);
    crowd.Attach(mesh);
    EXPECT_GT(RunUntilArrived(crowd, {idle}, 30), 0);
}

// Without a mesh the agent keeps the exact position asked for, even off the floor, and updates do
// not move it. Attaching places it on the mesh, from x = -3 to the edge at 0.3, and the
// destination given earlier still holds.
TEST(NavCrowdTest, AgentsAddedBeforeAMeshIsAttachedWaitForIt) {
    NavCrowd crowd;
    const AgentId id = crowd.AddAgent({-3, 0, 4}, AgentParams{});
    crowd.SetDestination(id, {10, 0, 4});
    crowd.Update(kStep);
    EXPECT_EQ(crowd.Position(id), glm::vec3(-3, 0, 4));
    const NavMesh mesh = Hall({});
    crowd.Attach(mesh);
    EXPECT_NEAR(crowd.Position(id).x, 0.3f, 0.05f);
    EXPECT_GT(RunUntilArrived(crowd, {id}, 10), 0);
}

TEST(NavCrowdTest, StoppingDistanceStopsShortAndPushedAgentsWalkBack) {
    const NavMesh mesh = Hall({});
    NavCrowd crowd;
    crowd.Attach(mesh);
    AgentParams params;
    params.stoppingDistance = 1.5f;
    const AgentId id = crowd.AddAgent({5, 0, 5}, params);
    const glm::vec3 target(5, 0, 20);
    crowd.SetDestination(id, target);
    for (int step = 0; step < 10 * 60; ++step) {
        crowd.Update(kStep);
    }
    EXPECT_EQ(crowd.Velocity(id), glm::vec3(0));
    EXPECT_TRUE(crowd.HasPath(id));
    const float remaining = crowd.RemainingDistance(id);
    EXPECT_LE(remaining, 1.5f);
    // The lower bound catches an agent that walks on after coming within range: it may overshoot
    // the 1.5 m line by less than 0.2 m.
    EXPECT_GT(remaining, 1.3f) << "stops as soon as it is within the distance";
    // Nothing stands in the way, so the path is a single straight leg and its length equals the
    // straight distance.
    EXPECT_NEAR(glm::distance(crowd.Position(id), target), remaining, 1e-3f);
    ASSERT_EQ(crowd.PathCorners(id).size(), 2u);

    // Moved away, it walks back to within its distance.
    crowd.Warp(id, {5, 0, 10});
    // Warp keeps the destination: from z = 10 to the target at z = 20 there are 10 m left.
    EXPECT_NEAR(crowd.RemainingDistance(id), 10, 1e-3f);
    for (int step = 0; step < 60; ++step) {
        crowd.Update(kStep);
    }
    EXPECT_GT(glm::length(crowd.Velocity(id)), 1.0f);
    for (int step = 0; step < 5 * 60; ++step) {
        crowd.Update(kStep);
    }
    EXPECT_LE(crowd.RemainingDistance(id), 1.5f);
    EXPECT_EQ(crowd.Velocity(id), glm::vec3(0));

    // A destination already within the distance does not start a walk at all.
    const glm::vec3 here = crowd.Position(id);
    // The new target is 1 m away, inside the 1.5 m stopping distance.
    crowd.SetDestination(id, here + glm::vec3(1, 0, 0));
    crowd.Update(kStep);
    EXPECT_EQ(crowd.Velocity(id), glm::vec3(0));
    EXPECT_NEAR(glm::distance(crowd.Position(id), here), 0, 1e-3f);

    crowd.ResetPath(id);
    EXPECT_FALSE(crowd.HasPath(id));
    EXPECT_EQ(crowd.RemainingDistance(id), 0);
    EXPECT_TRUE(crowd.PathCorners(id).empty());
}

// A doorway one agent wide, held by an agent standing at its spot in it: the walker behind it
// pushes through once it has got nowhere for a while, and the one it pushed aside walks back.
TEST(NavCrowdTest, AWalkerWedgedBehindAStandingAgentPushesThrough) {
    // The boxes cover x 0 to 11 and 13 to 24, leaving a gap from 11 to 13. With the mesh's 0.3 m
    // margin on both sides, agents' centres can only pass between about 11.3 and 12.7.
    const std::vector<NavObstacle> wall = {Box(5.5f, 15, 11, 0.4f), Box(18.5f, 15, 11, 0.4f)};
    const NavMesh mesh = Hall(wall);
    NavCrowd crowd;
    crowd.Attach(mesh);
    const glm::vec3 doorway(12, 0, 15);
    const AgentId holder = crowd.AddAgent(doorway, AgentParams{});
    // Its own spot is given as a destination so that it has somewhere to return to when pushed
    // aside; an agent without a path has no target to walk back to.
    crowd.SetDestination(holder, doorway);
    const AgentId walker = crowd.AddAgent({12, 0, 8}, AgentParams{});
    const glm::vec3 beyond(12, 0, 24);
    crowd.SetDestination(walker, beyond);
    EXPECT_GT(RunUntilArrived(crowd, {walker, holder}, 30, wall), 0)
        << "the walker is at " << crowd.Position(walker).z << ", the holder at "
        << crowd.Position(holder).z;
    EXPECT_LE(glm::distance(crowd.Position(walker), beyond), 0.1f + 1e-3f);
    EXPECT_LE(glm::distance(crowd.Position(holder), doorway), 0.1f + 1e-3f);
}

// A line standing in a doorway is left out of the crowd's work once it has stood a while, yet
// a walker that comes through is still seen: the line makes way and the walker gets through.
TEST(NavCrowdTest, AStandingLineStaysPutAndStillMakesWayForAWalker) {
    const std::vector<NavObstacle> wall = {Box(5.5f, 15, 11, 0.4f), Box(18.5f, 15, 11, 0.4f)};
    const NavMesh mesh = Hall(wall);
    NavCrowd crowd;
    crowd.Attach(mesh);
    std::vector<AgentId> line;
    for (int i = 0; i < 3; ++i) {
        // They stand at z = 13.8, 15.0 and 16.2, so the middle one is in the doorway itself.
        line.push_back(
            crowd.AddAgent({12, 0, 13.8f + 1.2f * static_cast<float>(i)}, AgentParams{}));
    }
    const auto standStill = [&](int frames) {
        for (int step = 0; step < frames; ++step) {
            for (const AgentId id : line) {
                crowd.ResetPath(id);  // as a line's customers are told every frame
            }
            crowd.Update(kStep);
        }
    };
    // The first second lets the agents settle; after that, two more seconds may not move them by
    // even a rounding error.
    standStill(60);
    std::vector<glm::vec3> stood;
    for (const AgentId id : line) {
        stood.push_back(crowd.Position(id));
    }
    standStill(120);
    for (std::size_t i = 0; i < line.size(); ++i) {
        EXPECT_EQ(crowd.Position(line[i]), stood[i]) << "agent " << i;
    }

    const AgentId walker = crowd.AddAgent({12, 0, 8}, AgentParams{});
    const glm::vec3 beyond(12, 0, 24);
    crowd.SetDestination(walker, beyond);
    float moved = 0;
    // Looks at the walker's distance instead of using RunUntilArrived, because the line has to be
    // told to stand before every update. standStill(1) also advances the walker, as it updates the
    // whole crowd.
    for (int step = 0; step < 30 * 60 && glm::distance(crowd.Position(walker), beyond) > 0.2f;
         ++step) {
        standStill(1);
        for (std::size_t i = 0; i < line.size(); ++i) {
            // Keeps the furthest that any of the three was ever from its place, since they may be
            // back in it by the time the walker is through.
            moved = std::max(moved, glm::distance(crowd.Position(line[i]), stood[i]));
        }
    }
    EXPECT_LE(glm::distance(crowd.Position(walker), beyond), 0.2f);
    EXPECT_GT(moved, 0.05f) << "nobody in the line made way";
}

TEST(NavCrowdTest, ResetPathStopsAWalkingAgentAtOnce) {
    const NavMesh mesh = Hall({});
    NavCrowd crowd;
    crowd.Attach(mesh);
    const AgentId id = crowd.AddAgent({5, 0, 5}, AgentParams{});
    crowd.SetDestination(id, {5, 0, 25});
    for (int step = 0; step < 60; ++step) {
        crowd.Update(kStep);
    }
    // The agent has to be at a good speed first, or stopping it would prove nothing.
    ASSERT_GT(glm::length(crowd.Velocity(id)), 3.0f);
    crowd.ResetPath(id);
    const glm::vec3 stoppedAt = crowd.Position(id);
    // Read before any further update: the reset itself clears the velocity. The half second after
    // it checks that the agent does not drift on.
    EXPECT_EQ(crowd.Velocity(id), glm::vec3(0));
    for (int step = 0; step < 30; ++step) {
        crowd.Update(kStep);
    }
    EXPECT_NEAR(glm::distance(crowd.Position(id), stoppedAt), 0, 0.02f);
}

TEST(NavCrowdTest, SpeedAndRadiusChangesApply) {
    const NavMesh mesh = Hall({});
    NavCrowd crowd;
    crowd.Attach(mesh);
    const AgentId id = crowd.AddAgent({5, 0, 5}, AgentParams{});
    crowd.SetDestination(id, {5, 0, 28});
    AgentParams slow;
    slow.speed = 1;
    crowd.SetParams(id, slow);
    for (int step = 0; step < 120; ++step) {
        crowd.Update(kStep);
    }
    EXPECT_NEAR(glm::length(crowd.Velocity(id)), 1, 0.05f);
    // Wider than the crowd was made for: it is rebuilt around the agent, which walks on.
    AgentParams wide = slow;
    wide.radius = 1.2f;
    const glm::vec3 before = crowd.Position(id);
    crowd.SetParams(id, wide);
    EXPECT_NEAR(glm::distance(crowd.Position(id), before), 0, 1e-3f);
    // Checked before the wait, because an agent that lost its path in the rebuild would stand
    // still and pass for arrived.
    EXPECT_TRUE(crowd.HasPath(id));
    EXPECT_GT(RunUntilArrived(crowd, {id}, 40), 0);
}

TEST(NavCrowdTest, AvoidingAgentsSeparateWhileUnavoidingOnesMayOverlap) {
    const NavMesh mesh = Hall({});
    for (int quality = 0; quality <= 4; ++quality) {
        NavCrowd crowd;
        crowd.Attach(mesh);
        AgentParams params;
        params.avoidanceQuality = quality;
        const AgentId a = crowd.AddAgent({12, 0, 15}, params);
        const AgentId b = crowd.AddAgent({12.1f, 0, 15}, params);
        for (int step = 0; step < 60; ++step) {
            crowd.Update(kStep);
        }
        const float apart = glm::distance(crowd.Position(a), crowd.Position(b));
        // The two start 0.1 m apart with nowhere to go. At quality 0 nothing pushes them apart and
        // they stay within 0.2 m; at 1 to 4 they must end up about two radii apart, with 0.05 m
        // allowed.
        if (quality == 0) {
            EXPECT_LT(apart, 0.2f);
        } else {
            EXPECT_GT(apart, 2 * params.radius - 0.05f) << "quality " << quality;
        }
    }
}

TEST(NavCrowdTest, ARaisedLimitTakesMoreAgentsAndKeepsThoseWalking) {
    const NavMesh mesh = Hall({});
    NavCrowd crowd(2);
    crowd.Attach(mesh);
    const AgentId walker = crowd.AddAgent({2, 0, 2}, AgentParams{});
    EXPECT_GE(crowd.AddAgent({4, 0, 2}, AgentParams{}), 0);
    // The limit of 2 is reached, so a third agent is refused until the limit is raised below.
    EXPECT_EQ(crowd.AddAgent({6, 0, 2}, AgentParams{}), -1);
    crowd.SetDestination(walker, {2, 0, 20});
    for (int i = 0; i < 30; ++i) {
        crowd.Update(kStep);
    }
    const glm::vec3 before = crowd.Position(walker);

    crowd.SetMaxAgents(1);  // never below the agents it has
    EXPECT_EQ(crowd.MaxAgents(), 2);
    crowd.SetMaxAgents(500);
    EXPECT_EQ(crowd.MaxAgents(), 500);
    EXPECT_GE(crowd.AddAgent({6, 0, 2}, AgentParams{}), 0);
    // No update has run since `before` was read, so any movement here would come from changing the
    // limit.
    EXPECT_LT(glm::distance(crowd.Position(walker), before), 1e-3f);
    EXPECT_GE(RunUntilArrived(crowd, {walker}, 10), 0);
}

TEST(NavCrowdTest, TheCrowdHasRoomForItsMaximumAndIgnoresUnknownAgents) {
    const NavMesh mesh = Hall({});
    NavCrowd crowd(3);
    crowd.Attach(mesh);
    for (int i = 0; i < 3; ++i) {
        EXPECT_GE(crowd.AddAgent({2.0f + i, 0, 2}, AgentParams{}), 0);
    }
    EXPECT_EQ(crowd.AddAgent({8, 0, 2}, AgentParams{}), -1);
    crowd.RemoveAgent(1);
    const AgentId fresh = crowd.AddAgent({8, 0, 2}, AgentParams{});
    // Ids 0 to 2 were given out above. Removing 1 frees room for another agent but not its id, so
    // a caller still holding the old id cannot reach the new agent by mistake.
    EXPECT_GE(fresh, 3) << "ids are not reused";
    EXPECT_EQ(crowd.AgentCount(), 3);

    // One id below the range, one that was removed and one never given out: setters must do
    // nothing with them and getters return zero or empty values.
    for (AgentId unknown : {-1, 1, 99}) {
        crowd.SetDestination(unknown, {5, 0, 5});
        crowd.ResetPath(unknown);
        crowd.SetParams(unknown, AgentParams{});
        crowd.Warp(unknown, {5, 0, 5});
        crowd.RemoveAgent(unknown);
        EXPECT_EQ(crowd.Position(unknown), glm::vec3(0));
        EXPECT_EQ(crowd.Velocity(unknown), glm::vec3(0));
        EXPECT_EQ(crowd.RemainingDistance(unknown), 0);
        EXPECT_FALSE(crowd.HasPath(unknown));
        EXPECT_TRUE(crowd.PathCorners(unknown).empty());
    }
    const float nan = std::numeric_limits<float>::quiet_NaN();
    AgentParams broken;
    broken.radius = nan;
    broken.speed = -4;
    broken.avoidanceQuality = 17;
    // Bad parameters, targets, positions and time steps are all given to an agent that is really
    // in the crowd. The valid update at the end shows that none of them has spoilt its state: it
    // is still on the mesh and still counted.
    crowd.SetParams(fresh, broken);
    crowd.SetDestination(fresh, {nan, 0, 0});
    crowd.Warp(fresh, {0, nan, 0});
    crowd.Update(nan);
    crowd.Update(-1);
    crowd.Update(kStep);
    EXPECT_TRUE(mesh.IsOnMesh(crowd.Position(fresh)));
    EXPECT_EQ(crowd.AgentCount(), 3);
}

}  // namespace
}  // namespace host
