/*
 * Runs two shipped workshops in one process, frame by frame in turn, and checks that systems,
 * screens, registries, pools, signals and saves belong to one engine each. The helpers take the
 * engine as an argument and reach its state from there, so the same question can be put to either
 * game. Ownership is checked on both first; then only the first game is changed, and the second
 * must be as it was. Last, the first engine is destroyed and the second has to make the same
 * purchase by itself.
 */
#include "framework/bootstrap/bootstrap_context.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>

#include "framework/bootstrap/bootstrap.h"
#include "framework/data/player_data.h"
#include "framework/pooling/pooling_system.h"
#include "framework/ui/hud_area.h"
#include "framework/ui/ui_manager.h"
#include "game/assistants/assistant_component.h"
#include "game/production/conveyor_component.h"
#include "game/production/place_component.h"
#include "game/production/table_component.h"
#include "game/sales/cashbox_component.h"
#include "game/sales/start_pack_component.h"
#include "game/world/item_component.h"
#include "game/world/resource_change_signal.h"
#include "game/world/unlock_zone_component.h"
#include "host/app/engine.h"
#include "host/scene/node.h"
#include "host/scene/scene.h"
#include "support/test_engine.h"

namespace framework_test {
namespace {

using Ravlo::EGamestate;

// The shipped workshop on an engine of its own, as a second game in the same process would
// run it.
std::unique_ptr<host::Engine> Workshop(const std::string& name) {
    const std::filesystem::path scene =
        std::filesystem::path(LAPIDARY_ASSETS_DIR) / "scenes" / "workshop.json";
    host::EngineOptions options;
    // The name picks the data directory, so the two games are given different names to keep their
    // save records apart.
    options.dataDir = testing_support::FreshDataDir(name);
    options.assetsDir = LAPIDARY_ASSETS_DIR;
    options.writeAnalyticsFile = false;
    options.sceneList = {scene};
    auto engine = std::make_unique<host::Engine>(options);
    engine->LoadSceneFile(scene);
    return engine;
}

// Every instance a registry of that engine holds is a component of that engine's scene.
template <class T>
bool AllOwnedBy(host::Engine& engine) {
    // Scenes are compared by address. An empty registry passes: this shows that nothing foreign is
    // in it, not that it holds anything.
    for (const T* instance : T::Hashset(engine).Snapshot()) {
        if (&instance->GetScene() != &engine.GetScene()) {
            return false;
        }
    }
    return true;
}

// Checks the systems and the state screens one by one, each for null before its scene is read,
// then the component registries by type. A component type with a registry of its own has to be
// added to the last expression to be covered.
bool EverythingOwnedBy(host::Engine& engine) {
    Ravlo::BootstrapContext& game = Ravlo::Bootstrap::Of(engine);
    for (const auto& [type, system] : game.systems) {
        if (system.Get() == nullptr || &system->GetScene() != &engine.GetScene()) {
            return false;
        }
    }
    for (const auto& [type, screen] : Ravlo::UIManager::Of(engine).stateScreens) {
        if (screen.Get() == nullptr || &screen->GetScene() != &engine.GetScene()) {
            return false;
        }
    }
    // With no systems at all the first loop would pass without checking anything, so an empty map
    // counts as a failure.
    return !game.systems.empty() && AllOwnedBy<PlaceComponent>(engine) &&
           AllOwnedBy<ConveyorComponent>(engine) && AllOwnedBy<TableComponent>(engine) &&
           AllOwnedBy<CashboxComponent>(engine) && AllOwnedBy<StartPackComponent>(engine) &&
           AllOwnedBy<AssistantComponent>(engine) && AllOwnedBy<UnlockZoneComponent>(engine) &&
           AllOwnedBy<ItemComponent>(engine) && AllOwnedBy<Ravlo::HudArea>(engine);
}

// Takes the first resource entry of the first PlayerData in the inject list, whatever its type. No
// entry yet reads as 0, while -1 means there is no player data, so a missing record cannot pass
// for an empty purse.
int Money(host::Engine& engine) {
    for (const auto& item : Ravlo::Bootstrap::Of(engine).itemsToInject) {
        if (const auto* player = dynamic_cast<const Ravlo::PlayerData*>(item.get())) {
            return player->resources.empty() ? 0 : player->resources.front().Amount;
        }
    }
    return -1;
}

bool DeskOpen(host::Engine& engine) {
    return engine.GetScene().FindByPath("CashDesk1")->GetComponent<CashboxComponent>()->GetStatus();
}

// Pays for the first cash desk the way a player does: money in, then a walk into its zone.
void StartBuyingTheFirstDesk(host::Engine& engine) {
    engine.Signals().Get<ResourceChangeSignal>().Dispatch(ResourceType::Money, 100);
    host::Node& player = *engine.GetScene().FindByPath("Workshop/Player");
    const glm::vec3 zone = engine.GetScene().FindByPath("CashDesk1/unlockZone")->Position();
    // Only x and z come from the zone, the player keeps its own height. The desk opens in the
    // frames run after this, so callers go on running frames until DeskOpen says so.
    player.SetPosition({zone.x, player.Position().y, zone.z});
}

host::Node* ResourceScreen(host::Engine& engine) {
    return Ravlo::UIManager::Of(engine).GetUIScreen(EGamestate::ResourceShared)->Screen();
}

TEST(BootstrapContextTest, TwoWorkshopsSideBySideShareNothingAndOneOutlivesTheOther) {
    std::unique_ptr<host::Engine> first = Workshop("context-first");
    std::unique_ptr<host::Engine> second = Workshop("context-second");
    for (int frame = 0; frame < 3; ++frame) {
        first->Frame();
        second->Frame();
    }
    ASSERT_FALSE(first->Failure()) << *first->Failure();
    ASSERT_FALSE(second->Failure()) << *second->Failure();
    ASSERT_TRUE(EverythingOwnedBy(*first));
    ASSERT_TRUE(EverythingOwnedBy(*second));
    Ravlo::BootstrapContext& secondGame = Ravlo::Bootstrap::Of(*second);
    // Counts the second game's saves alone. It has to stay 0 while only the first game is buying,
    // and rise once the second buys.
    int secondSaves = 0;
    secondGame.OnSaveEvent.AddListener([&secondSaves] { ++secondSaves; });

    // The first game buys a desk, takes from a pool, changes state and closes a screen.
    StartBuyingTheFirstDesk(*first);
    // Gives the purchase at most 10 * 60 = 600 frames and stops as soon as the desk opens. The
    // second engine runs along, so that anything leaking into it has frames in which to show.
    for (int frame = 0; frame < 10 * 60 && !DeskOpen(*first); ++frame) {
        first->Frame();
        second->Frame();
    }
    EXPECT_TRUE(DeskOpen(*first));
    // The template is added to the first engine only; its name is what the search for a pool group
    // in the second scene goes by.
    first->Templates().Add("TestCoin", {{"name", "TestCoin"}});
    const host::TemplateRef coin(first->Templates().Get("TestCoin"));
    Ravlo::Pooling::PoolingSystem::Of(*first).InitPool(first->GetScene(), coin, 2, false, 0);
    EXPECT_NE(Ravlo::Pooling::PoolingSystem::Of(*first).GetObject(coin), nullptr);
    Ravlo::Bootstrap::Of(*first).ChangeGameState(EGamestate::Loading);
    Ravlo::UIManager::Of(*first).CloseScreen(EGamestate::ResourceShared);
    first->Frame();
    second->Frame();

    EXPECT_EQ(Ravlo::Bootstrap::Of(*first).GetLastGamestate(), EGamestate::Gameplay);
    // The second game also went from Loading to Gameplay at start-up, but only a call to
    // ChangeGameState records a last state, so it still has the default value.
    EXPECT_EQ(secondGame.GetLastGamestate(), EGamestate{});
    EXPECT_EQ(secondGame.GetCurrentGamestate(), EGamestate::Gameplay);
    EXPECT_FALSE(DeskOpen(*second));
    EXPECT_EQ(Money(*second), 0);
    EXPECT_EQ(secondSaves, 0) << "the first game's saves reached the second's listeners";
    EXPECT_TRUE(Ravlo::Pooling::PoolingSystem::Of(*second).dataDictionary.empty());
    EXPECT_EQ(second->GetScene().FindByPath("[POOL] TestCoin group"), nullptr);
    EXPECT_FALSE(ResourceScreen(*first)->ActiveSelf());
    EXPECT_TRUE(ResourceScreen(*second)->ActiveSelf());
    EXPECT_TRUE(EverythingOwnedBy(*first));
    EXPECT_TRUE(EverythingOwnedBy(*second));

    // With the first game gone, the second still plays: it buys the same desk.
    first.reset();
    StartBuyingTheFirstDesk(*second);
    for (int frame = 0; frame < 10 * 60 && !DeskOpen(*second); ++frame) {
        second->Frame();
    }
    EXPECT_FALSE(second->Failure());
    EXPECT_TRUE(DeskOpen(*second));
    // The same listener that counted 0 now counts the second game's own saves, which shows that
    // the earlier zero did not come from a listener that hears nothing.
    EXPECT_GT(secondSaves, 0);
    EXPECT_TRUE(EverythingOwnedBy(*second));
}

}  // namespace
}  // namespace framework_test
