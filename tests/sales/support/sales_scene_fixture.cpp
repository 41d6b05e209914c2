/*
 * Drives the workshop scene frame by frame for the sales tests. SetUp makes an empty data folder;
 * a test then calls Launch before using the helpers that read or move the running game, since they
 * use `engine` without a null check. Launch can be repeated: the folder outlives each engine, so
 * what one run saves is there for the next. Game and player data are looked up on each call in
 * Bootstrap's static list, which is reset around engines so that objects of an earlier run are not
 * found.
 */
#include "sales/support/sales_scene_fixture.h"

#include <stdexcept>

#include "framework/data/player_data_installer.h"
#include "host/scene/scene.h"
#include "host/store/key_value_store.h"
#include "support/test_engine.h"
#include "world/carried_stack.h"
#include "world/character_component.h"
#include "world/extensions.h"

namespace sales_test {
namespace {

const std::filesystem::path kSceneFile =
    std::filesystem::path(LAPIDARY_ASSETS_DIR) / "scenes" / "workshop.json";

// The last injected object of class T: the one the systems hold.
template <class T>
T* Injected() {
    // Walked from the back because a class can be listed more than once: of two GameData objects
    // the later one is returned.
    const auto& items = Ravlo::Bootstrap::itemsToInject;
    for (auto it = items.rbegin(); it != items.rend(); ++it) {
        if (auto* found = dynamic_cast<T*>(it->get())) {
            return found;
        }
    }
    return nullptr;
}

}  // namespace

void SalesSceneTest::SetUp() {
    Ravlo::Bootstrap::ResetForTests();
    dataDir = testing_support::FreshDataDir("sales");
}

void SalesSceneTest::TearDown() {
    engine.reset();
    Ravlo::Bootstrap::ResetForTests();
}

void SalesSceneTest::Launch(int frames, std::uint64_t seed) {
    // The old engine goes before the statics are reset and before a new engine opens the same data
    // folder.
    engine.reset();
    Ravlo::Bootstrap::ResetForTests();
    host::EngineOptions options;
    options.seed = seed;
    options.dataDir = dataDir;
    options.assetsDir = LAPIDARY_ASSETS_DIR;
    options.writeAnalyticsFile = false;
    options.sceneList = {kSceneFile};
    engine = std::make_unique<host::Engine>(options);
    engine->LoadSceneFile(kSceneFile);
    Frames(frames);
    // A fatal assertion leaves only this function, so the calling test runs on after a failed
    // launch unless it checks for one.
    ASSERT_FALSE(engine->Failure()) << *engine->Failure();
}

void SalesSceneTest::Frames(int count) {
    for (int i = 0; i < count; ++i) {
        engine->Frame();
    }
}

void SalesSceneTest::Run(double seconds) {
    // The time is checked before each frame, so the last one may overshoot: with frames of 1/60 s,
    // Run(0.04) runs three and ends near 0.05. Zero or less runs none.
    const double end = engine->Time().time + seconds;
    while (engine->Time().time < end) {
        engine->Frame();
    }
}

host::Node* SalesSceneTest::Find(const std::string& path) const {
    host::Node* node = engine->GetScene().FindByPath(path);
    EXPECT_NE(node, nullptr) << "no node " << path;
    return node;
}

void SalesSceneTest::OpenDesk(CashboxComponent& desk, const std::vector<ItemType>& kinds) {
    desk.SetStatus(true);
    desk.ItemSellList() = kinds;
}

ItemComponent& SalesSceneTest::Carry(ItemType type) {
    Ravlo::GameData& game = Game();
    const ItemLoadingData* data = Extensions::ItemData(game, type);
    if (data == nullptr) {
        throw std::runtime_error("the scene has no template for that kind");
    }
    host::Node& node = engine->Instantiate(data->Prefab);
    auto* item = node.GetComponent<ItemComponent>();
    CarriedStack::Put(game.itemList, *game.playerComponent->StackPoint(), *item);
    // Zeroed after Put, so this is the position that stands, relative to the item's parent.
    node.SetLocalPosition(glm::vec3(0));
    return *item;
}

void SalesSceneTest::PlacePlayer(const std::string& path) {
    Game().player->SetPosition(Find(path)->Position());
}

void SalesSceneTest::PlacePlayerAway() {
    // The middle of hall 1, clear of every volume.
    Game().player->SetPosition(glm::vec3(0, 0, 4.5f));
}

std::string SalesSceneTest::StoredRecord() const {
    engine->Store().Flush();
    // A key that was never saved reads as "", the same as an empty record.
    return engine->Store().GetString(Ravlo::PlayerDataInstaller::saveKey).value_or("");
}

void SalesSceneTest::Store(const std::string& record) {
    std::filesystem::create_directories(dataDir);
    host::KeyValueStore store(dataDir);
    store.SetString(Ravlo::PlayerDataInstaller::saveKey, record);
    store.Flush();
}

int SalesSceneTest::Balance() const {
    for (const Ravlo::ResourceAmountData& entry : Player().resources) {
        if (entry.Type == ResourceType::Money) {
            return entry.Amount;
        }
    }
    return 0;
}

Ravlo::GameData& SalesSceneTest::Game() const {
    Ravlo::GameData* game = Injected<Ravlo::GameData>();
    if (game == nullptr) {
        throw std::runtime_error("the scene made no GameData");
    }
    return *game;
}

Ravlo::PlayerData& SalesSceneTest::Player() const {
    Ravlo::PlayerData* player = Injected<Ravlo::PlayerData>();
    if (player == nullptr) {
        throw std::runtime_error("the scene loaded no PlayerData");
    }
    return *player;
}

}  // namespace sales_test
