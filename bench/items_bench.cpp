#include <benchmark/benchmark.h>
#include <unistd.h>

#include <filesystem>
#include <memory>
#include <string>

#include "framework/states/injections_installer.h"
#include "game/world/carried_stack.h"
#include "game/world/character_component.h"
#include "game/world/game_data.h"
#include "game/world/item_component.h"
#include "game/world/item_sway_system.h"
#include "host/app/engine.h"
#include "host/scene/scene.h"

namespace {

// A player carrying `count` stones made from the shipped template, and a sway system on it.
struct SwayRig {
    explicit SwayRig(int count) {
        host::EngineOptions options;
        options.dataDir = std::filesystem::temp_directory_path() /
                          ("lapidary-items-bench-" + std::to_string(::getpid()));
        options.assetsDir = LAPIDARY_ASSETS_DIR;
        options.writeAnalyticsFile = false;
        engine = std::make_unique<host::Engine>(options);
        game = std::make_shared<Ravlo::GameData>();
        host::Scene& scene = engine->GetScene();
        host::Node& player = scene.CreateNode("Player");
        host::Node& base = scene.CreateNode("stackPoint", &player);
        base.SetLocalPosition({0, 1.16f, 0.5f});
        const host::TemplateRef stone(engine->Templates().Get("Stone"));
        for (int i = 0; i < count; ++i) {
            auto* item = engine->Instantiate(stone).GetComponent<ItemComponent>();
            game->itemList.Push(base, *item);
            item->GetNode().SetLocalPosition(glm::vec3(0));
        }
        sway = scene.CreateNode("ItemSwaySystem").AddComponent<ItemSwaySystem>();
        Ravlo::InjectionsInstaller::Inject({sway}, {game});
        sway->OnInit();
        engine->Frame();  // a frame time for the sway to step by
        top = &game->itemList.Top()->GetNode();
    }

    std::unique_ptr<host::Engine> engine;
    std::shared_ptr<Ravlo::GameData> game;
    ItemSwaySystem* sway = nullptr;
    host::Node* top = nullptr;
};

// The system's own work in one frame: 40 offsets drawn and written.
void BM_ItemSwayUpdate40(benchmark::State& state) {
    SwayRig rig(40);
    for (auto _ : state) {
        rig.sway->OnUpdate();
    }
}
BENCHMARK(BM_ItemSwayUpdate40)->Unit(benchmark::kMicrosecond)->Repetitions(5);

// The same, plus what it costs the frame afterwards: the chained world transforms are
// recomputed when the top item's position is read (as drawing does).
void BM_ItemSwayUpdate40WithWorldRead(benchmark::State& state) {
    SwayRig rig(40);
    for (auto _ : state) {
        rig.sway->OnUpdate();
        benchmark::DoNotOptimize(rig.top->Position());
    }
}
BENCHMARK(BM_ItemSwayUpdate40WithWorldRead)->Unit(benchmark::kMicrosecond)->Repetitions(5);

}  // namespace
