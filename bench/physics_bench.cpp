/*
 * Measures the cost of one physics step on a crowded, repeatable layout. The constructor places
 * static tables, zones and moving walkers on fixed grids. Each iteration then sets the walkers'
 * velocities from the step counter and their current positions, advances the world by 0.02 and
 * adds up the events that step left. No randomness is involved in the setup or the steering.
 */
#include <benchmark/benchmark.h>

#include <cmath>
#include <vector>

#include "host/physics/physics_world.h"

namespace {

// A busy shop floor: 50 walkers weaving between 40 tables and through 40 trigger zones.
struct ShopFloor {
    host::PhysicsWorld world;
    std::vector<host::BodyId> walkers;
    int step = 0;

    ShopFloor() {
        for (int i = 0; i < 40; ++i) {
            // Eight columns by five rows: x runs from -17.5 to 17.5 and z from -10 to 10, so i = 9
            // lands at (-12.5, -5).
            const float x = -17.5f + 5.0f * static_cast<float>(i % 8);
            const float z = -10.0f + 5.0f * static_cast<float>(i / 8);
            const host::BodyId table =
                world.CreateBody(host::BodyType::Static, glm::vec3(x, 0.0f, z), 0.3f, 0);
            world.AddBox(table, glm::vec3(0.0f), glm::vec3(0.8f, 0.5f, 0.5f), 0.0f, false, 0);
            const host::BodyId zone = world.CreateBody(
                host::BodyType::Static, glm::vec3(x + 2.5f, 0.0f, z + 2.5f), 0.0f, 0);
            world.AddBox(zone, glm::vec3(0.0f), glm::vec3(1.0f, 0.5f, 1.0f), 0.0f, true, 0);
        }
        for (int i = 0; i < 50; ++i) {
            const float x = -18.0f + 3.6f * static_cast<float>(i % 10);
            const float z = -11.0f + 5.0f * static_cast<float>(i / 10);
            walkers.push_back(
                world.CreateBody(host::BodyType::Dynamic, glm::vec3(x, 0.0f, z), 0.0f, 0));
            world.AddCircle(walkers.back(), glm::vec3(0.0f), 0.4f, false, 0);
        }
    }

    // Each walker wanders on its own heading and is steered back once it leaves the floor.
    void Drive() {
        const float t = 0.02f * static_cast<float>(step++);
        for (std::size_t i = 0; i < walkers.size(); ++i) {
            const float heading = 0.7f * t + 1.3f * static_cast<float>(i);
            glm::vec3 velocity(5.0f * std::sin(heading), 0.0f, 5.0f * std::cos(heading));
            const glm::vec3 position = world.Position(walkers[i]);
            if (std::fabs(position.x) > 20.0f || std::fabs(position.z) > 13.0f) {
                // Dividing by the horizontal distance keeps the speed at 5: at (21, 0, 0) the
                // velocity becomes (-5, 0, 0). The distance can't be zero here, because this
                // branch needs |x| above 20 or |z| above 13.
                velocity = -position * (5.0f / std::hypot(position.x, position.z));
            }
            world.SetVelocity(walkers[i], velocity);
        }
    }
};

void BM_PhysicsStep(benchmark::State& state) {
    ShopFloor floor;
    // A hundred untimed steps, two simulated seconds, break up the starting grid before
    // measurement.
    for (int i = 0; i < 100; ++i) {
        floor.Drive();
        floor.world.Step(0.02f);
    }
    std::size_t events = 0;
    for (auto _ : state) {
        floor.Drive();
        floor.world.Step(0.02f);
        events += floor.world.Events().size();
    }
    state.counters["events/step"] =
        benchmark::Counter(static_cast<double>(events) / static_cast<double>(state.iterations()));
}
BENCHMARK(BM_PhysicsStep)
    ->Repetitions(9)
    ->ReportAggregatesOnly(true)
    ->Unit(benchmark::kMicrosecond);

}  // namespace
