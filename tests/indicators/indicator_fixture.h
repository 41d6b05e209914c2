#pragma once
#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "framework/systems/game_system.h"
#include "framework/systems/i_initing.h"
#include "game/indicators/bubble_ui_system.h"
#include "game/indicators/progress_ui_system.h"
#include "game/world/game_data.h"
#include "host/app/engine.h"
#include "host/scene/field_codec.h"

namespace indicators_test {

using host::Json;

// Stands in for the systems that publish the player, the capacity and the item table at init.
class TestWorldSystem : public Ravlo::GameSystem, public Ravlo::IIniting {
public:
    void OnInit() override;
    Ravlo::GameData& Game() const { return *game; }

    static void Describe(host::Fields<TestWorldSystem>& fields) {
        Ravlo::GameSystem::Describe(fields);
        fields.Add("playerNode", &TestWorldSystem::playerNode);
        fields.Add("capacity", &TestWorldSystem::capacity);
        fields.Add("itemData", &TestWorldSystem::itemData);
    }

    host::NodeRef playerNode;
    int capacity = 3;
    std::vector<ItemLoadingData> itemData;
};

// A small workshop on the real engine: the framework's start-up, a camera looking down at the
// floor as the level's does, a player at the origin, the bubble and progress screens, and a
// Gameplay state whose systems are the stand-in world and the shipped indicator systems.
class IndicatorTest : public ::testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;

    // `systems` replaces the shipped part's nodes (for scenes the part does not describe).
    void Start(std::optional<Json> systems = std::nullopt);
    // The shipped workshop scene instead, started and settled.
    void StartWorkshop();
    void Frames(int count);

    BubbleUISystem& Bubbles() const;
    ProgressUISystem& Progress() const;
    Ravlo::GameData& Game() const;
    host::Node& Player() const;
    // A new world node, as a customer's anchor or a zone would be.
    host::Node& AddTarget(const std::string& name, glm::vec3 position) const;
    host::Node* Find(const std::string& path) const;

    void RequestBubble(BubbleUIType type, host::Node& target, ItemType item = ItemType::None,
                       int amount = 0) const;
    void RequestProgress(host::Node& target, float start, float duration) const;

    // Where a target's indicator belongs on the screen.
    glm::vec2 Projected(const host::Node& target, glm::vec3 adjust) const;
    // Where an indicator's pivot is now.
    glm::vec2 ScreenPointOf(const host::Node& indicator) const;
    double Now() const { return engine->Time().time; }

    std::unique_ptr<host::Engine> engine;
};

}  // namespace indicators_test
