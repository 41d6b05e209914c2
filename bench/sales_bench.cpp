#include <benchmark/benchmark.h>
#include <unistd.h>

#include <filesystem>
#include <memory>
#include <string>

#include "framework/bootstrap/bootstrap.h"
#include "game/sales/cashbox_component.h"
#include "game/sales/people_queue_system.h"
#include "game/world/carried_stack.h"
#include "game/world/extensions.h"
#include "game/world/game_data.h"
#include "game/world/navigation_update_signal.h"
#include "host/app/engine.h"
#include "host/scene/node.h"

namespace {

// The shipped workshop with both halls open and both desks selling rings, run until each
// desk holds a full queue of five standing customers.
class FullShop {
public:
    FullShop() {
        host::EngineOptions options;
        options.dataDir = std::filesystem::temp_directory_path() /
                          ("lapidary-sales-bench-" + std::to_string(::getpid()));
        std::filesystem::remove_all(options.dataDir);
        options.assetsDir = LAPIDARY_ASSETS_DIR;
        options.writeAnalyticsFile = false;
        engine = std::make_unique<host::Engine>(options);
        engine->LoadSceneFile(std::filesystem::path(LAPIDARY_ASSETS_DIR) / "scenes/workshop.json");
        engine->Frame();
        host::Scene& scene = engine->GetScene();
        scene.FindByPath("Hall2/locationClose")->SetActive(false);
        scene.FindByPath("Hall2/locationOpen")->SetActive(true);
        engine->Signals().Get<NavigationUpdateSignal>().Dispatch(true);
        engine->Frame();
        for (CashboxComponent* desk : CashboxComponent::Hashset(*engine).Snapshot()) {
            desk->SetStatus(true);
            desk->ItemSellList() = {ItemType::RingJewelry};
        }
        Game().player->SetPosition(glm::vec3(0, 0, 4.5f));
        for (int frame = 0; frame < 60 * 60 && !QueuesFull(); ++frame) {
            engine->Frame();
        }
    }
    ~FullShop() {
        const std::filesystem::path dir = engine->Options().dataDir;
        engine.reset();
        std::filesystem::remove_all(dir);
    }

    bool QueuesFull() const {
        const auto desks = CashboxComponent::Hashset(*engine).Snapshot();
        for (CashboxComponent* desk : desks) {
            if (desk->GetPeopleCount() < 5) {
                return false;
            }
            for (const auto& person : desk->PeopleList()) {
                if (person->PeopleStage == CustomerStage::Arriving) {
                    return false;
                }
            }
        }
        return desks.size() == 2;
    }

    Ravlo::GameData& Game() const {
        const auto& items = Ravlo::Bootstrap::Of(*engine).itemsToInject;
        for (auto it = items.rbegin(); it != items.rend(); ++it) {
            if (auto* game = dynamic_cast<Ravlo::GameData*>(it->get())) {
                return *game;
            }
        }
        std::abort();
    }

    // Keeps a ring on the player's stack, so a player at a desk sells on every cooldown.
    void RestockRing() {
        Ravlo::GameData& game = Game();
        if (!game.itemList.Empty()) {
            return;
        }
        ++sold;
        const ItemLoadingData* ring = Extensions::ItemData(game, ItemType::RingJewelry);
        host::Node& node = engine->Instantiate(ring->Prefab);
        game.itemList.Push(*game.playerComponent->StackPoint(),
                           *node.GetComponent<ItemComponent>());
    }

    std::unique_ptr<host::Engine> engine;
    long sold = 0;  // rings handed to the player, one per sale after the first
};

// A whole engine frame with ten customers standing in two queues: physics, the crowd, every
// system and the tweens.
void BM_FrameWithFullQueues(benchmark::State& state) {
    FullShop shop;
    if (!shop.QueuesFull()) {
        state.SkipWithError("the queues did not fill");
        return;
    }
    for (auto _ : state) {
        shop.engine->Frame();
    }
}
BENCHMARK(BM_FrameWithFullQueues)->Unit(benchmark::kMicrosecond);

// The queue system's own share of such a frame: spawn pass, walking the queues, walking out.
void BM_PeopleQueueUpdateWithFullQueues(benchmark::State& state) {
    FullShop shop;
    PeopleQueueSystem* queue = Ravlo::Bootstrap::Of(*shop.engine).GetSystem<PeopleQueueSystem>();
    if (!shop.QueuesFull() || queue == nullptr) {
        state.SkipWithError("the queues did not fill");
        return;
    }
    for (auto _ : state) {
        queue->OnUpdate();
    }
}
BENCHMARK(BM_PeopleQueueUpdateWithFullQueues)->Unit(benchmark::kMicrosecond);

// Frames while the player stands where desk 1's selling and money volumes meet: a sale on
// every cooldown, the money collected as it lands, customers leaving and arriving, labels.
void BM_FrameWhileSelling(benchmark::State& state) {
    FullShop shop;
    host::Node& desk = *shop.engine->GetScene().FindByPath("Hall1/CashDesk1");
    shop.Game().player->SetPosition(desk.TransformPoint(glm::vec3(0.1f, 0, -1.25f)));
    for (auto _ : state) {
        shop.RestockRing();
        shop.engine->Frame();
    }
    state.counters["deskMoney"] = desk.GetComponent<CashboxComponent>()->GetMoneyCount();
    state.counters["sold"] = static_cast<double>(shop.sold);
}
BENCHMARK(BM_FrameWhileSelling)->Unit(benchmark::kMicrosecond);

}  // namespace
