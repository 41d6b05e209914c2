/*
 * Times building a navigation mesh over two furnished halls joined by a doorway, and stepping a
 * crowd of 50 walkers across it. Both work on the navigation classes directly, with no engine or
 * scene. The crowd case builds the mesh once, collects reachable spots from a grid, and gives each
 * agent a start and a destination among them before timing.
 */
#include <benchmark/benchmark.h>

#include <string>
#include <vector>

#include "host/navigation/nav_crowd.h"
#include "host/navigation/nav_mesh.h"
#include "tests/host/navigation/nav_test_halls.h"

namespace {

using host::navtest::Box;
using host::navtest::Floor;

// Two 24 x 30 halls side by side, a wall with a doorway between them, 20 boxes in each.
struct TwoHalls {
    // The third floor is a strip that bridges the half-unit gap between the halls, from z = 14 to
    // 16. Without it the two floors would not touch.
    std::vector<host::NavGeometry> floors = {Floor(0, 0, 24, 30), Floor(24.5f, 0, 48.5f, 30),
                                             Floor(24, 14, 24.5f, 16)};
    std::vector<host::NavObstacle> obstacles;

    TwoHalls() {
        obstacles = host::navtest::HallBoxes(0);
        const std::vector<host::NavObstacle> second = host::navtest::HallBoxes(24.5f);
        obstacles.insert(obstacles.end(), second.begin(), second.end());
        // The two wall pieces are centred at z = 7 and 23 and are 14 long, so they cover 0 to 14
        // and 16 to 30 and leave the doorway strip open.
        obstacles.push_back(Box(24.25f, 7, 0.5f, 14, 0, 3));
        obstacles.push_back(Box(24.25f, 23, 0.5f, 14, 0, 3));
    }
};

void BM_BuildTwoHalls(benchmark::State& state) {
    const TwoHalls halls;
    host::NavMesh mesh;
    std::string error;
    for (auto _ : state) {
        if (!mesh.Build(halls.floors, halls.obstacles, host::NavBuildSettings{}, &error)) {
            state.SkipWithError(error.c_str());
            return;
        }
    }
    state.counters["obstacles"] = static_cast<double>(halls.obstacles.size());
}
BENCHMARK(BM_BuildTwoHalls)->Unit(benchmark::kMillisecond)->Repetitions(9);

// One 1/60 s crowd step with 50 agents on their way; an agent that arrives is sent on to the
// next spot, so all 50 keep walking.
void BM_CrowdUpdate50Walking(benchmark::State& state) {
    const TwoHalls halls;
    host::NavMesh mesh;
    std::string error;
    if (!mesh.Build(halls.floors, halls.obstacles, host::NavBuildSettings{}, &error)) {
        state.SkipWithError(error.c_str());
        return;
    }
    std::vector<glm::vec3> spots;
    for (float z = 2; z < 29; z += 3) {
        for (float x = 1.5f; x < 48; x += 3.5f) {
            // The grid has 9 rows of 14 points, so at most 126 spots. Each is moved onto the mesh,
            // and a point with no mesh near it is dropped.
            if (const std::optional<glm::vec3> p = mesh.ClosestPoint({x, 0, z})) {
                spots.push_back(*p);
            }
        }
    }
    host::NavCrowd crowd;
    // The mesh is declared before the crowd, so it outlives the crowd attached to it.
    crowd.Attach(mesh);
    std::vector<host::AgentId> ids;
    std::vector<std::size_t> next;
    for (int i = 0; i < 50; ++i) {
        ids.push_back(crowd.AddAgent(spots[(i * 7) % spots.size()], host::AgentParams{}));
        // Destinations lie half the list away from the start. With 126 spots, agent 3 starts at
        // spot 21 and heads for 21 + 63 = 84.
        next.push_back((i * 7 + spots.size() / 2) % spots.size());
        crowd.SetDestination(ids.back(), spots[next.back()]);
    }
    // One simulated second passes untimed, so the agents are already under way when measuring
    // begins.
    for (int warm = 0; warm < 60; ++warm) {
        crowd.Update(1.0f / 60);
    }
    for (auto _ : state) {
        crowd.Update(1.0f / 60);
        for (std::size_t i = 0; i < ids.size(); ++i) {
            // A speed of exactly zero counts as arrival. The agent then moves 11 places on in the
            // list, wrapping at its end, and the new request is part of the measured time.
            if (glm::length(crowd.Velocity(ids[i])) == 0) {
                next[i] = (next[i] + 11) % spots.size();
                crowd.SetDestination(ids[i], spots[next[i]]);
            }
        }
    }
}
BENCHMARK(BM_CrowdUpdate50Walking)->Unit(benchmark::kMicrosecond)->Repetitions(9);

}  // namespace
