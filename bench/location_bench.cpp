#include <benchmark/benchmark.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "bench/bench_paths.h"
#include "framework/bootstrap/bootstrap.h"
#include "framework/data/player_data_installer.h"
#include "game/sales/cashbox_component.h"
#include "host/app/engine.h"
#include "host/scene/class_registry.h"
#include "host/scene/field_table.h"
#include "host/scene/scene.h"
#include "host/store/key_value_store.h"

namespace {

using bench_support::kScene;

std::unique_ptr<host::Engine> Start(const std::filesystem::path& dataDir) {
    host::EngineOptions options;
    options.dataDir = dataDir;
    options.assetsDir = LAPIDARY_ASSETS_DIR;
    options.writeAnalyticsFile = false;
    options.sceneList = {kScene};
    auto engine = std::make_unique<host::Engine>(options);
    engine->LoadSceneFile(kScene);
    engine->Frame();
    return engine;
}

// A record in which everything the scene sells is bought: every object and location with a
// price paid, every assistant post hired, the counter past the last number.
std::string EverythingBought(const host::Scene& scene, int* posts) {
    host::Json record = {{"gameLaunch", true},
                         {"tutorial", 0},
                         {"resources", host::Json::array()},
                         {"buildings", host::Json::array()},
                         {"assistants", host::Json::array()},
                         {"playerUpgrades", {0, 0, 0}},
                         {"startPack", 50}};
    int last = 0;
    *posts = 0;
    for (host::Component* component : scene.FindComponents<host::Component>(true)) {
        const host::ComponentClass* type = host::ClassRegistry::Instance().ClassOf(*component);
        const host::FieldInfo* field =
            type != nullptr ? type->fields.Find("sequentialOpening") : nullptr;
        if (field == nullptr) {
            continue;
        }
        last = std::max(last, field->write(type->object(*component)).get<int>());
        const host::Node& node = component->GetNode();
        if (type->name == "AssistantComponent" && node.Parent() != nullptr) {
            record["assistants"].push_back(
                {{"buildingName", node.Parent()->Name()}, {"assistantName", node.Name()}});
            ++*posts;
        } else {
            record["buildings"].push_back({{"Name", node.Name()}, {"Price", 0}});
        }
    }
    record["openObjectNumber"] = last + 1;
    return record.dump();
}

bool QueuesFull(host::Engine& engine) {
    const auto desks = CashboxComponent::Hashset(engine).Snapshot();
    for (const CashboxComponent* desk : desks) {
        if (desk->GetPeopleCount() < 5) {
            return false;
        }
        for (const auto& person : desk->peopleList) {
            if (person->PeopleStage == CustomerStage::Arriving) {
                return false;
            }
        }
    }
    return desks.size() == 2;
}

// The workshop as a player who has bought everything finds it at launch (hall 2 restored by
// the game itself), run until five customers stand at each desk.
class EverythingOpen {
public:
    EverythingOpen() {
        dataDir = std::filesystem::temp_directory_path() /
                  ("lapidary-location-bench-" + std::to_string(::getpid()));
        std::filesystem::remove_all(dataDir);
        std::string record;
        {
            auto first = Start(dataDir);
            record = EverythingBought(first->GetScene(), &posts);
        }
        {
            host::KeyValueStore store(dataDir);
            store.SetString(Ravlo::PlayerDataInstaller::saveKey, record);
            store.Flush();
        }
        engine = Start(dataDir);
        for (int frame = 0; frame < 60 * 90 && !QueuesFull(*engine); ++frame) {
            engine->Frame();
        }
    }
    ~EverythingOpen() {
        engine.reset();
        std::filesystem::remove_all(dataDir);
    }

    std::filesystem::path dataDir;
    std::unique_ptr<host::Engine> engine;
    int posts = 0;
};

// Kept out of line so that `valgrind --tool=callgrind --toggle-collect='*TimedFrame*'` counts
// the measured frames alone, without the setup.
[[gnu::noinline]] void TimedFrame(host::Engine& engine) {
    engine.Frame();
}

// One frame of everything together (physics, the crowd, every system, tweens) with both halls
// open, every post hired and five customers at each desk.
void BM_FrameWithBothHallsOpen(benchmark::State& state) {
    EverythingOpen shop;
    if (!QueuesFull(*shop.engine)) {
        state.SkipWithError("the queues did not fill");
        return;
    }
    std::vector<double> micros;
    for (auto _ : state) {
        const auto start = std::chrono::steady_clock::now();
        TimedFrame(*shop.engine);
        micros.push_back(
            std::chrono::duration<double, std::micro>(std::chrono::steady_clock::now() - start)
                .count());
    }
    std::sort(micros.begin(), micros.end());
    state.counters["posts"] = shop.posts;
    state.counters["frames"] = static_cast<double>(micros.size());
    state.counters["median_us"] = micros[micros.size() / 2];
    state.counters["p99_us"] = micros[micros.size() * 99 / 100];
}
BENCHMARK(BM_FrameWithBothHallsOpen)->Unit(benchmark::kMicrosecond);

}  // namespace
