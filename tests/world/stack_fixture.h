/*
 * Builds a small scene in code for tests about stacked items. SetUp makes the engine, the shared
 * game data and the player, and links the player into that data. MakeItem and AddSystem then add
 * nodes to the same scene, and each added system is given the same game data, so tests and systems
 * see one player. Nothing advances until a test calls Frames.
 */
#pragma once
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "framework/states/injections_installer.h"
#include "game/world/character_component.h"
#include "game/world/game_data.h"
#include "game/world/item_component.h"
#include "host/app/engine.h"
#include "host/scene/scene.h"
#include "support/test_engine.h"

namespace items_test {

// A headless engine with a player figure (stack point 1 up, 0.5 ahead) and items made in
// code, each with its own stack point 0.2 above its origin.
class StackFixture : public ::testing::Test {
protected:
    void SetUp() override {
        engine = testing_support::MakeEngine("items");
        game = std::make_shared<Ravlo::GameData>();
        host::Node& player = engine->GetScene().CreateNode("Player");
        // The player stands off the origin, so local and world positions differ: unturned, its
        // stack point is at (2, 1, 3.5).
        player.SetPosition({2, 0, 3});
        host::Node& point = engine->GetScene().CreateNode("stackPoint", &player);
        point.SetLocalPosition({0, 1, 0.5f});
        character = player.AddComponent<CharacterComponent>();
        character->stackPoint = point;
        game->player = player;
        game->playerComponent = character;
    }

    host::Node& Base() const { return *character->StackPoint(); }

    // The position is that of the item's root; at (1, 0, 0) its stack point is at (1, 0.2, 0).
    ItemComponent& MakeItem(const std::string& name, ItemType type = ItemType::Stone,
                            glm::vec3 position = glm::vec3(0)) {
        host::Node& node = engine->GetScene().CreateNode(name);
        node.SetPosition(position);
        host::Node& point = engine->GetScene().CreateNode("stackPoint", &node);
        point.SetLocalPosition({0, 0.2f, 0});
        auto* item = node.AddComponent<ItemComponent>();
        item->type = type;
        item->stackPoint = point;
        return *item;
    }

    template <class T>
    T& AddSystem(const std::string& name) {
        // No frame runs between adding the component and injecting it, so its first frame already
        // finds the game data.
        host::Node& node = engine->GetScene().CreateNode(name);
        T* system = node.AddComponent<T>();
        Ravlo::InjectionsInstaller::Inject({system}, {game});
        return *system;
    }

    void Frames(int count) {
        for (int i = 0; i < count; ++i) {
            engine->Frame();
        }
    }

    // Members are destroyed in reverse order, so the fixture lets go of the game data before the
    // engine goes.
    std::unique_ptr<host::Engine> engine;
    std::shared_ptr<Ravlo::GameData> game;
    CharacterComponent* character = nullptr;
};

// Compares axis by axis, so a failure names the axis that is off; the tolerance applies to each
// one separately.
inline void ExpectNear(glm::vec3 actual, glm::vec3 expected, float tolerance = 1e-4f) {
    EXPECT_NEAR(actual.x, expected.x, tolerance);
    EXPECT_NEAR(actual.y, expected.y, tolerance);
    EXPECT_NEAR(actual.z, expected.z, tolerance);
}

}  // namespace items_test
