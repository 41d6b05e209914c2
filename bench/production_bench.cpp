#include <benchmark/benchmark.h>
#include <unistd.h>

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "framework/bootstrap/bootstrap.h"
#include "game/production/conveyor_component.h"
#include "game/production/conveyor_work_system.h"
#include "game/production/item_flight.h"
#include "game/production/jewelry_production_system.h"
#include "game/production/table_component.h"
#include "game/world/game_data.h"
#include "host/app/engine.h"
#include "host/scene/scene.h"

namespace {

// The shipped workshop with hall 2 shown and all six tables open, the player parked.
struct WorkshopRig {
    WorkshopRig() {
        host::EngineOptions options;
        options.dataDir = std::filesystem::temp_directory_path() /
                          ("lapidary-production-bench-" + std::to_string(::getpid()));
        std::filesystem::remove_all(options.dataDir);
        options.assetsDir = LAPIDARY_ASSETS_DIR;
        options.writeAnalyticsFile = false;
        const auto scene = std::filesystem::path(LAPIDARY_ASSETS_DIR) / "scenes" / "workshop.json";
        options.sceneList = {scene};
        engine = std::make_unique<host::Engine>(options);
        engine->LoadSceneFile(scene);
        Frames(2);
        engine->GetScene().FindByPath("Hall2/locationOpen")->SetActive(true);
        Frames(2);
        for (TableComponent* table : TableComponent::Hashset(*engine).Snapshot()) {
            table->SetStatus(true);
            tables.push_back(table);
        }
        for (const auto& injected : Ravlo::Bootstrap::Of(*engine).itemsToInject) {
            if (auto* data = dynamic_cast<Ravlo::GameData*>(injected.get())) {
                game = data;
            }
        }
        player = engine->GetScene().FindByPath("Workshop/Player");
        player->SetPosition({0, 0, 5});
        work = engine->GetScene().FindComponent<ConveyorWorkSystem>();
        crafting = engine->GetScene().FindComponent<JewelryProductionSystem>();
        Frames(2);
    }
    ~WorkshopRig() { engine.reset(); }

    void Frames(int count) {
        for (int i = 0; i < count; ++i) {
            engine->Frame();
        }
    }
    // Tops every slot's queue up to `depth` landed raw items and clears what reached the
    // tables, so that a long run sees the same load throughout.
    void Refill(int depth) {
        for (TableComponent* table : tables) {
            for (TableItemData& slot : table->ItemList()) {
                while (slot.ConveyorItemCount() < depth) {
                    host::Node* place = slot.NextConveyorPoint();
                    ItemComponent* item =
                        ItemFlight::Create(*engine, *game, slot.ProcessedType, glm::vec3(0));
                    item->GetNode().SetParent(place, false);
                    item->GetNode().SetLocalPosition(glm::vec3(0));
                    slot.ConveyorItem.emplace_back(item);
                }
                for (const auto& stocked : slot.Item) {
                    if (ItemComponent* item = stocked.Get()) {
                        engine->Destroy(item->GetNode());
                    }
                }
                slot.Item.clear();
            }
        }
    }
    bool Drained(int depth) const {
        for (const TableComponent* table : tables) {
            for (const TableItemData& slot : table->ItemList()) {
                if (slot.ConveyorItemCount() < depth / 2) {
                    return true;
                }
            }
        }
        return false;
    }

    std::unique_ptr<host::Engine> engine;
    Ravlo::GameData* game = nullptr;
    host::Node* player = nullptr;
    std::vector<TableComponent*> tables;
    ConveyorWorkSystem* work = nullptr;
    JewelryProductionSystem* crafting = nullptr;
};

constexpr int kDepth = 16;

// One conveyor tick over the six tables with full queues: each belt takes its next item or
// moves its item one stage (the stage that swaps the kind instantiates a template). The frame
// that animates and frees what the tick made runs outside the timing.
void BM_ConveyorTick6Tables(benchmark::State& state) {
    WorkshopRig rig;
    rig.work->cooldown = 1e9f;  // the frames' own dispatch never ticks
    rig.Refill(kDepth);
    for (auto _ : state) {
        rig.work->nextUpdate = 0;
        rig.work->OnUpdate();
        state.PauseTiming();
        rig.engine->Frame();
        if (rig.Drained(kDepth)) {
            rig.Refill(kDepth);
        }
        state.ResumeTiming();
    }
    state.counters["conveyors"] =
        static_cast<double>(ConveyorComponent::Hashset(*rig.engine).Count());
}
BENCHMARK(BM_ConveyorTick6Tables)->Unit(benchmark::kMicrosecond)->Repetitions(5);

// The crafting check of one physics step while the player stands at a table: arg 0 a table
// that is not ready (the check runs and fails), arg 1 a countdown running on a ready table
// (readiness re-checked, the countdown not yet over).
void BM_CraftingCheck(benchmark::State& state) {
    WorkshopRig rig;
    TableComponent* crown = nullptr;
    for (TableComponent* table : rig.tables) {
        if (table->GetNode().Name() == "CrownTable") {
            crown = table;
        }
    }
    host::Node& volume = crown->GetNode();
    if (state.range(0) == 1) {
        for (TableItemData& slot : crown->ItemList()) {
            for (int i = 0; i < slot.Amount + 2; ++i) {
                ItemComponent* item =
                    ItemFlight::Create(*rig.engine, *rig.game, slot.Type, glm::vec3(0));
                item->GetNode().SetParent(slot.NextTablePoint(), false);
                slot.Item.emplace_back(item);
            }
        }
    }
    rig.crafting->TriggerEnterCheck(volume);
    rig.crafting->TriggerStayCheck(volume);
    rig.crafting->nextUpdate = 1e12;
    for (auto _ : state) {
        rig.crafting->TriggerStayCheck(volume);
        benchmark::DoNotOptimize(rig.crafting->isProduction);
    }
}
BENCHMARK(BM_CraftingCheck)->Arg(0)->Arg(1)->Unit(benchmark::kNanosecond)->Repetitions(5);

// A whole headless frame of the workshop: arg 0 idle conveyors with the player parked, arg 1
// six busy conveyors (a tick every 0.25 s, as shipped) and the player crafting at the ring
// table. The difference is what the production systems add to a frame.
void BM_WorkshopFrame(benchmark::State& state) {
    WorkshopRig rig;
    const bool busy = state.range(0) == 1;
    if (busy) {
        rig.Refill(kDepth);
        rig.player->SetPosition(
            rig.engine->GetScene().FindByPath("RingTable/productionPoint")->Position() *
            glm::vec3(1, 0, 1));
    }
    for (auto _ : state) {
        rig.engine->Frame();
        if (busy && rig.Drained(kDepth)) {
            state.PauseTiming();
            rig.Refill(kDepth);
            state.ResumeTiming();
        }
    }
}
BENCHMARK(BM_WorkshopFrame)->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond)->Repetitions(5);

}  // namespace
