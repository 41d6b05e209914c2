#pragma once
#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "framework/data/game_data.h"
#include "host/app/engine.h"
#include "host/store/haptic_kind.h"
#include "indicators/bubble_ui_transfer_data.h"
#include "production/conveyor_component.h"
#include "production/place_component.h"
#include "production/table_component.h"
#include "world/effect_type.h"
#include "world/item_component.h"

namespace production_test {

// What the production systems asked of the rest of the game, with the game time of each ask.
struct BubbleAsk {
    double time;
    BubbleUIType type;
    host::NodeRef target;
};
struct ProgressAsk {
    double time;
    host::NodeRef target;
    float start;
    float duration;
};
struct EffectAsk {
    double time;
    host::NodeRef target;
    EffectType type;
};
struct HapticAsk {
    double time;
    host::HapticKind kind;
};

// The shipped workshop scene, run headless on the real engine. Stations stay closed as the
// scene has them until a test opens them; the player starts parked away from every station.
class ProductionSceneTest : public ::testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;

    void Launch();
    void Frames(int count);
    // Runs frames until this many more physics steps have passed.
    void Steps(int count);
    // Runs frames until the game time has moved on by at least this much.
    void RunFor(double seconds);
    double Now() const { return engine->Time().time; }

    host::Node& Find(const std::string& path) const;
    PlaceComponent& Place(const std::string& name) const;
    TableComponent& Table(const std::string& name) const;
    ConveyorComponent& Conveyor(const std::string& table) const;
    void Open(const std::string& name) const;

    Ravlo::GameData& Game() const;
    host::Node& PlayerNode() const;
    host::Node& StackBase() const;
    host::Node& Anchor() const;
    // Puts the player on a point, so that the next physics step reports the volumes there.
    void StandAt(const std::string& path);
    void StandAt(glm::vec3 world);
    // Away from every volume.
    void Park();

    // A new item of the kind on top of the player's stack, at rest.
    ItemComponent& Carry(ItemType type);
    // A new item of the kind laid on a slot's table stock by the layout rule, at rest.
    ItemComponent& Stock(TableItemData& slot, ItemType type);
    // A new item of the kind queued on a slot's conveyor queue by the layout rule, landed.
    ItemComponent& Queue(TableItemData& slot, ItemType type);
    std::vector<ItemType> CarriedKinds() const;
    std::vector<ItemType> Kinds(const TableComponent::Items& items) const;

    std::vector<BubbleAsk> PlayerBubbles() const;
    template <class T>
    T& System() const {
        T* system = engine->GetScene().FindComponent<T>();
        if (system == nullptr) {
            throw std::runtime_error("the scene runs no such system");
        }
        return *system;
    }

    std::unique_ptr<host::Engine> engine;
    std::filesystem::path dataDir;
    std::vector<BubbleAsk> bubbles;
    std::vector<ProgressAsk> progress;
    std::vector<EffectAsk> effects;
    std::vector<HapticAsk> haptics;
};

}  // namespace production_test
