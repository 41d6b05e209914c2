#include <benchmark/benchmark.h>
#include <unistd.h>

#include <filesystem>
#include <memory>
#include <string>

#include "bench/bench_paths.h"
#include "framework/bootstrap/bootstrap.h"
#include "framework/data/player_data_installer.h"
#include "game/unlocking/upgrade_ui_system.h"
#include "host/app/engine.h"
#include "host/scene/scene.h"
#include "host/store/key_value_store.h"

namespace {

using bench_support::kAssets;
using bench_support::kScene;

// The first four objects open and money for one upgrade: the player's state at the first
// visit to the upgrade spot.
constexpr const char* kRecord =
    R"({"gameLaunch":true,"tutorial":0,"resources":[{"Type":0,"Amount":60}],)"
    R"("buildings":[{"Name":"CashDesk1","Price":0},{"Name":"RingTable","Price":0},)"
    R"({"Name":"StoneSource","Price":0},{"Name":"GoldSource","Price":0}],"assistants":[],)"
    R"("playerUpgrades":[0,0,0],"startPack":50,"openObjectNumber":4})";

// The workshop with the player standing on the upgrade spot and its panel open and settled.
std::unique_ptr<host::Engine> PanelOpen() {
    host::EngineOptions options;
    options.dataDir = std::filesystem::temp_directory_path() /
                      ("lapidary-upgrade-bench-" + std::to_string(::getpid()));
    std::filesystem::remove_all(options.dataDir);
    std::filesystem::create_directories(options.dataDir);
    {
        host::KeyValueStore store(options.dataDir);
        store.SetString(Ravlo::PlayerDataInstaller::saveKey, kRecord);
        store.Flush();
    }
    options.assetsDir = kAssets;
    options.writeAnalyticsFile = false;
    options.sceneList = {kScene};
    auto engine = std::make_unique<host::Engine>(options);
    engine->LoadSceneFile(kScene);
    engine->Frame();
    host::Node* player = engine->GetScene().FindByPath("Player");
    host::Node* spot = engine->GetScene().FindByPath("StoneSource/UpgradeSpot");
    if (player == nullptr || spot == nullptr) {
        return nullptr;
    }
    const glm::vec3 at = spot->Position();
    player->SetPosition({at.x, 0, at.z});
    for (int i = 0; i < 60; ++i) {
        engine->Frame();
    }
    return engine;
}

// One frame's availability step of the open panel: every button's picture set by the
// balance against the price it shows.
void BM_UpgradePanelAvailability(benchmark::State& state) {
    auto engine = PanelOpen();
    auto* system =
        engine != nullptr ? engine->GetScene().FindComponent<UpgradeUISystem>() : nullptr;
    if (system == nullptr || system->Upgrades().size() != 1) {
        state.SkipWithError("the upgrade panel did not open");
        return;
    }
    for (auto _ : state) {
        system->OnUpdate();
    }
    state.counters["panels"] = static_cast<double>(system->Upgrades().size());
}
BENCHMARK(BM_UpgradePanelAvailability)->Unit(benchmark::kMicrosecond);

}  // namespace
