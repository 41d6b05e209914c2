#pragma once
#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>

#include "framework/data/game_data.h"
#include "framework/data/player_data.h"
#include "host/app/engine.h"
#include "host/scene/field_codec.h"

namespace world_test {

// The shipped workshop scene with the level and this folder's parts wired in, whether or not
// the scene file includes them yet.
host::Json WorkshopScene();

// Runs the real engine headless on the workshop scene, with the framework's statics put back
// before and after each test. Engines made one after another on one data folder are later
// launches of the same player.
class WorldSceneTest : public ::testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;

    // A new engine on the data folder, the scene loaded and `frames` frames run.
    void Launch(int frames = 2, bool debug = false);
    void Frames(int count);
    // Runs frames until this many more physics steps have passed.
    void Steps(int count);
    host::Node* Find(const std::string& path) const;
    template <class T>
    T* At(const std::string& path) const {
        host::Node* node = Find(path);
        T* found = node != nullptr ? node->GetComponent<T>() : nullptr;
        EXPECT_NE(found, nullptr) << "no such component at " << path;
        return found;
    }
    // The stored save record as text (after waiting for the store's writer).
    std::string StoredRecord() const;
    void Store(const std::string& record);
    int PhysicsSteps() const;
    // The shared records the systems of the running scene were given.
    Ravlo::GameData& Game() const;
    Ravlo::PlayerData& Player() const;

    std::unique_ptr<host::Engine> engine;
    std::filesystem::path dataDir;
};

}  // namespace world_test
