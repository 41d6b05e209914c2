#include <benchmark/benchmark.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <string>

#include "framework/bootstrap/bootstrap.h"
#include "game/assistants/assistant_assembler_system.h"
#include "game/assistants/assistant_component.h"
#include "game/assistants/assistant_loader_system.h"
#include "game/assistants/assistant_seller_system.h"
#include "game/sales/cashbox_component.h"
#include "host/app/engine.h"
#include "host/scene/node.h"

namespace {

// Hall 1 with its stations bought and its five workers hired, run for a minute of game time
// with the player standing aside, so that every worker is at work and the desk's queue is full.
class StaffedHall {
public:
    explicit StaffedHall(bool staffed = true) {
        host::EngineOptions options;
        options.dataDir = std::filesystem::temp_directory_path() /
                          ("lapidary-assistants-bench-" + std::to_string(::getpid()));
        std::filesystem::remove_all(options.dataDir);
        std::filesystem::create_directories(options.dataDir);
        std::ifstream record(std::filesystem::path(LAPIDARY_ASSETS_DIR).parent_path() /
                             "tests/assistants/data/staffed_hall_record.json");
        std::string text((std::istreambuf_iterator<char>(record)),
                         std::istreambuf_iterator<char>());
        if (!staffed) {
            const std::size_t from = text.find("\"assistants\":[");
            const std::size_t to = text.find(']', from);
            text.replace(from, to - from + 1, "\"assistants\":[]");
        }
        std::ofstream(options.dataDir / "saveKey.json") << text;
        options.assetsDir = LAPIDARY_ASSETS_DIR;
        options.writeAnalyticsFile = false;
        engine = std::make_unique<host::Engine>(options);
        engine->LoadSceneFile(std::filesystem::path(LAPIDARY_ASSETS_DIR) / "scenes/workshop.json");
        for (int frame = 0; frame < 60 * 60; ++frame) {
            engine->Frame();
        }
    }
    ~StaffedHall() {
        const std::filesystem::path dir = engine->Options().dataDir;
        engine.reset();
        std::filesystem::remove_all(dir);
    }

    CashboxComponent& Desk() const {
        return *engine->GetScene().FindByPath("Hall1/CashDesk1")->GetComponent<CashboxComponent>();
    }
    int Hired() const {
        int hired = 0;
        for (const AssistantComponent* post : AssistantComponent::Hashset(*engine).Snapshot()) {
            hired += post->GetAssistantCount();
        }
        return hired;
    }
    // Nobody collects in this run: the desk's money is cleared now and then so that its pile
    // stays the size a player would leave, not an ever taller one.
    void CollectMoney() {
        CashboxComponent& desk = Desk();
        if (desk.GetMoneyCount() < 40) {
            return;
        }
        for (auto& money : desk.MoneyList()) {
            if (money) {
                engine->Destroy(money->GetNode());
            }
        }
        desk.MoneyList().clear();
    }

    std::unique_ptr<host::Engine> engine;
};

// One whole frame of the staffed hall: five workers walking, carrying and crafting, five
// customers at the desk, the crowd, physics, every system and the tweens.
void BM_FrameStaffedHall(benchmark::State& state) {
    StaffedHall hall;
    if (hall.Hired() != 5 || hall.Desk().GetPeopleCount() < 5) {
        state.SkipWithError("the hall is not staffed and queued");
        return;
    }
    const int soldBefore = hall.Desk().jewelrySold;
    long frames = 0;
    for (auto _ : state) {
        hall.engine->Frame();
        if (++frames % 600 == 0) {
            hall.CollectMoney();
        }
    }
    state.counters["customers"] = hall.Desk().GetPeopleCount();
    state.counters["sold"] = hall.Desk().jewelrySold - soldBefore;
}
BENCHMARK(BM_FrameStaffedHall)->Unit(benchmark::kMicrosecond);

// The same hall and queue with nobody hired: what the workers add is the difference.
void BM_FrameUnstaffedHall(benchmark::State& state) {
    StaffedHall hall(false);
    if (hall.Hired() != 0 || hall.Desk().GetPeopleCount() < 5) {
        state.SkipWithError("the hall is not queued");
        return;
    }
    for (auto _ : state) {
        hall.engine->Frame();
    }
}
BENCHMARK(BM_FrameUnstaffedHall)->Unit(benchmark::kMicrosecond);

// One tick of the three assistant systems for the five workers, forced back to back: the
// stage steps alone (walk checks, choices, arrivals), reported per worker.
void BM_AssistantTickPerWorker(benchmark::State& state) {
    StaffedHall hall;
    Ravlo::BootstrapContext& game = Ravlo::Bootstrap::Of(*hall.engine);
    auto* loader = game.GetSystem<AssistantLoaderSystem>();
    auto* assembler = game.GetSystem<AssistantAssemblerSystem>();
    auto* seller = game.GetSystem<AssistantSellerSystem>();
    if (loader == nullptr || assembler == nullptr || seller == nullptr || hall.Hired() != 5) {
        state.SkipWithError("the hall is not staffed");
        return;
    }
    for (auto _ : state) {
        loader->nextUpdate = 0;
        assembler->nextUpdate = 0;
        seller->nextUpdate = 0;
        loader->OnUpdate();
        assembler->OnUpdate();
        seller->OnUpdate();
    }
    state.SetItemsProcessed(state.iterations() * hall.Hired());
}
BENCHMARK(BM_AssistantTickPerWorker)->Unit(benchmark::kMicrosecond);

}  // namespace
