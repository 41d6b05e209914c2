#pragma once
#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "framework/bootstrap/bootstrap.h"
#include "framework/data/game_data.h"
#include "framework/data/item_type.h"
#include "framework/data/player_data.h"
#include "host/app/engine.h"
#include "sales/cashbox_component.h"

namespace sales_test {

// The shipped workshop scene, run headless by the real engine. Engines made one after another
// on the fixture's data folder are later launches of the same player.
class SalesSceneTest : public ::testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;

    // A new engine on the data folder with the scene loaded and `frames` frames run.
    void Launch(int frames = 2, std::uint64_t seed = 1);
    void Frames(int count);
    // Runs frames until `seconds` more of game time have passed.
    void Run(double seconds);
    // Runs frames until `done` holds or `seconds` of game time have passed; whether it held.
    template <class Done>
    bool RunUntil(Done done, double seconds) {
        const double end = engine->Time().time + seconds;
        while (!done()) {
            if (engine->Time().time >= end) {
                return false;
            }
            engine->Frame();
        }
        return true;
    }

    host::Node* Find(const std::string& path) const;
    template <class T>
    T* At(const std::string& path) const {
        host::Node* node = Find(path);
        T* found = node != nullptr ? node->GetComponent<T>() : nullptr;
        EXPECT_NE(found, nullptr) << "no such component at " << path;
        return found;
    }
    template <class T>
    T* System() const {
        return Ravlo::Bootstrap::GetSystem<T>();
    }
    CashboxComponent& Desk1() const { return *At<CashboxComponent>("Hall1/CashDesk1"); }

    // Opens the desk as the unlocking does and lets it sell the given kinds.
    void OpenDesk(CashboxComponent& desk, const std::vector<ItemType>& kinds);
    // Puts a new item of the kind on top of the player's carried stack, at rest.
    ItemComponent& Carry(ItemType type);
    // Moves the player (and its body) onto a node, or away from every station.
    void PlacePlayer(const std::string& path);
    void PlacePlayerAway();

    // The stored save record (after waiting for the store's writer).
    std::string StoredRecord() const;
    void Store(const std::string& record);
    // The balance in the running game's record; 0 before any money.
    int Balance() const;
    Ravlo::GameData& Game() const;
    Ravlo::PlayerData& Player() const;

    std::unique_ptr<host::Engine> engine;
    std::filesystem::path dataDir;
};

}  // namespace sales_test
