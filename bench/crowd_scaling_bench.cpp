#include <benchmark/benchmark.h>
#include <unistd.h>

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "framework/bootstrap/bootstrap.h"
#include "game/sales/cashbox_component.h"
#include "game/sales/people_queue_system.h"
#include "game/world/navigation_update_signal.h"
#include "host/app/engine.h"
#include "host/navigation_scene/nav_agent.h"
#include "host/navigation_scene/navigation_module.h"
#include "host/scene/node.h"

namespace {

// How the frame grows with the crowd on the shipped workshop. The per-customer and per-agent
// figures (seconds of frame per walker) should stay flat as the crowd grows.

std::unique_ptr<host::Engine> Workshop(const std::string& name) {
    host::EngineOptions options;
    options.dataDir = std::filesystem::temp_directory_path() /
                      ("lapidary-crowd-bench-" + name + "-" + std::to_string(::getpid()));
    std::filesystem::remove_all(options.dataDir);
    options.assetsDir = LAPIDARY_ASSETS_DIR;
    options.writeAnalyticsFile = false;
    auto engine = std::make_unique<host::Engine>(options);
    engine->LoadSceneFile(std::filesystem::path(LAPIDARY_ASSETS_DIR) / "scenes/workshop.json");
    engine->Navigation().SetAgentLimit(1200, "the crowd scaling benchmark");
    engine->Frame();
    return engine;
}

void Close(std::unique_ptr<host::Engine>& engine) {
    const std::filesystem::path dir = engine->Options().dataDir;
    engine.reset();
    std::filesystem::remove_all(dir);
}

int Customers(host::Engine& engine) {
    int count = 0;
    for (CashboxComponent* desk : CashboxComponent::Hashset(engine).Snapshot()) {
        count += desk->GetPeopleCount();
    }
    return count;
}

// Queued customers still on their way to their spots; a settled queue has none.
int Walking(host::Engine& engine) {
    int count = 0;
    for (CashboxComponent* desk : CashboxComponent::Hashset(engine).Snapshot()) {
        for (const auto& person : desk->PeopleList()) {
            const host::NavAgent* agent = person->Component->Agent();
            count += agent != nullptr && agent->HasPath() ? 1 : 0;
        }
    }
    return count;
}

// Both halls open, both desks selling, each queue allowed `range(0)` customers; measured
// once the queues are full and settled. A desk takes no more customers than its line has spots
// on the floor, so past that the figure stays at what the floor holds (counter `customers`).
void BM_FrameWithCustomersPerDesk(benchmark::State& state) {
    const int perDesk = static_cast<int>(state.range(0));
    auto engine = Workshop("desks");
    host::Scene& scene = engine->GetScene();
    scene.FindByPath("Hall2/locationClose")->SetActive(false);
    scene.FindByPath("Hall2/locationOpen")->SetActive(true);
    engine->Signals().Get<NavigationUpdateSignal>().Dispatch(true);
    PeopleQueueSystem& queue = *scene.FindComponent<PeopleQueueSystem>();
    queue.queueCapacity = perDesk;
    for (CashboxComponent* desk : CashboxComponent::Hashset(*engine).Snapshot()) {
        desk->SetStatus(true);
        desk->ItemSellList() = {ItemType::RingJewelry};
    }
    engine->Frame();
    int room = 0;
    for (CashboxComponent* desk : CashboxComponent::Hashset(*engine).Snapshot()) {
        room += queue.Capacity(*desk);
    }
    // One customer joins a desk every cooldown; a few seconds more let the last reach the line.
    for (int frame = 0; frame < 60 * 120 && Customers(*engine) < room; ++frame) {
        engine->Frame();
    }
    for (int frame = 0; frame < 60 * 5; ++frame) {
        engine->Frame();
    }
    for (auto _ : state) {
        engine->Frame();
    }
    const int customers = Customers(*engine);
    state.counters["customers"] = customers;
    state.counters["walking"] = Walking(*engine);
    state.counters["per_customer"] = benchmark::Counter(
        customers, benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
    Close(engine);
}
BENCHMARK(BM_FrameWithCustomersPerDesk)
    ->Arg(5)
    ->Arg(10)
    ->Arg(20)
    ->Arg(40)
    ->Arg(80)
    ->Unit(benchmark::kMicrosecond);

// `range(0)` walkers on hall 1's floor, half of them crossing it and half standing at their
// spots, as customers and assistants do.
void BM_FrameWithAgents(benchmark::State& state) {
    const int count = static_cast<int>(state.range(0));
    auto engine = Workshop("agents");
    std::vector<host::NavAgent*> agents;
    for (int i = 0; i < count; ++i) {
        host::Node& node = engine->GetScene().CreateNode("walker");
        const float x = -7.0f + 0.6f * static_cast<float>(i % 24);
        const float z = -1.0f + 0.6f * static_cast<float>(i / 24 % 12);
        node.SetPosition(glm::vec3(x, 0, z));
        agents.push_back(node.AddComponent<host::NavAgent>());
    }
    int tick = 0;
    for (auto _ : state) {
        if (tick++ % 240 == 0) {
            for (std::size_t i = 0; i < agents.size(); i += 2) {
                const float side = (tick / 240 + static_cast<int>(i / 2)) % 2 == 0 ? -5.0f : 5.0f;
                agents[i]->SetDestination(glm::vec3(side, 0, 1.0f + 0.05f * static_cast<float>(i)));
            }
        }
        engine->Frame();
    }
    state.counters["per_agent"] = benchmark::Counter(
        count, benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
    Close(engine);
}
BENCHMARK(BM_FrameWithAgents)
    ->Arg(10)
    ->Arg(50)
    ->Arg(100)
    ->Arg(250)
    ->Arg(500)
    ->Unit(benchmark::kMicrosecond);

}  // namespace
