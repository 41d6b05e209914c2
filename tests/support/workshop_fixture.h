#pragma once
#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <functional>
#include <glm/glm.hpp>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "framework/data/item_type.h"
#include "framework/data/player_data.h"
#include "game/production/conveyor_component.h"
#include "game/production/place_component.h"
#include "game/production/table_component.h"
#include "game/sales/cashbox_component.h"
#include "game/world/game_data.h"
#include "game/world/item_component.h"
#include "game/world/unlock_zone_component.h"
#include "host/app/engine.h"
#include "host/scene/node.h"
#include "host/scene/scene.h"
#include "support/signal_recorder.h"

namespace testing_support {

// The shipped workshop scene, systems in the shipped order, run headless by the real engine.
// Engines made one after another on the fixture's data folder are later launches of the same
// player; each starts with a game context of its own, as a new process would.
class WorkshopTest : public ::testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;

    // A new engine on the data folder with the scene loaded, `edit` run before the first frame
    // (the scene's starts and inits), then `frames` frames. The recorder hears from the start.
    void Launch(int frames = 2, const std::function<void()>& edit = nullptr);
    // Launch, then the player stands aside for one physics step; the recorder starts empty
    // after that, so it holds only what the test itself brings about.
    void LaunchParked();
    void Frames(int count);
    // Runs frames until this many more physics steps have passed.
    void Steps(int count);
    // Runs frames until the game time has moved on by at least this much.
    void RunFor(double seconds);
    // Runs frames until `done` holds or `seconds` of game time have passed; whether it held.
    template <class Done>
    bool RunUntil(Done done, double seconds) {
        const double end = Now() + seconds;
        while (!done()) {
            if (Now() >= end) {
                return false;
            }
            engine->Frame();
        }
        return true;
    }
    double Now() const { return engine->Time().time; }
    int PhysicsSteps() const;

    // The node at the path; a missing node fails the test by exception.
    host::Node& Node(const std::string& path) const;
    // The node at the path, or null (with a failure).
    host::Node* Find(const std::string& path) const;
    template <class T>
    T& At(const std::string& path) const {
        T* found = Node(path).GetComponent<T>();
        if (found == nullptr) {
            throw std::runtime_error("no such component at " + path);
        }
        return *found;
    }
    template <class T>
    T& System() const {
        T* system = engine->GetScene().FindComponent<T>();
        if (system == nullptr) {
            throw std::runtime_error("the scene runs no such system");
        }
        return *system;
    }
    PlaceComponent& Place(const std::string& name) const;
    TableComponent& Table(const std::string& name) const;
    ConveyorComponent& Conveyor(const std::string& table) const;
    UnlockZoneComponent& Zone(const std::string& station) const;
    // Opens a table, source or desk on the spot (no payment, nothing sold yet).
    void Open(const std::string& name) const;
    // Opens the desk as the unlocking does and lets it sell the given kinds.
    void OpenDesk(CashboxComponent& desk, const std::vector<ItemType>& kinds) const;

    Ravlo::GameData& Game() const;
    Ravlo::PlayerData& Player() const;
    host::Node& PlayerNode() const;
    host::Node& StackBase() const;
    host::Node& Anchor() const;
    // Puts the player on a point, so that the next physics step reports the volumes there.
    void StandAt(const std::string& path);
    void StandAt(glm::vec3 world);
    // The middle of hall 1, clear of every volume.
    void StandAside();

    // A new item of the kind on top of the player's stack, at rest.
    ItemComponent& Carry(ItemType type);
    // A new item of the kind laid on a slot's table stock by the layout rule, at rest.
    ItemComponent& Stock(TableItemData& slot, ItemType type);
    // A new item of the kind queued on a slot's conveyor queue by the layout rule, landed.
    ItemComponent& Queue(TableItemData& slot, ItemType type);
    std::vector<ItemType> CarriedKinds() const;
    static std::vector<ItemType> Kinds(const TableComponent::Items& items);
    std::vector<BubbleAsk> PlayerBubbles() const { return heard.BubblesOf(BubbleUIType::Player); }

    // The balance in the running game's record; 0 before any money.
    int Balance() const;
    // The text of the price bubble over a station's unlock zone; empty when none shows.
    std::string PriceBubble(const std::string& station) const;
    // The text of the price bubble on a node; empty when none shows.
    std::string BubbleAt(const std::string& path) const;
    std::vector<std::string> DesignEvents() const;
    // The stored save record (after waiting for the store's writer).
    std::string StoredRecord() const;
    // Ends the running engine, then writes the record a next launch finds.
    void Store(const std::string& record);

    // Launch options, read by the next Launch.
    std::uint64_t seed = 1;
    bool debug = false;
    bool autoplay = false;
    bool checkInvariants = false;

    std::unique_ptr<host::Engine> engine;
    std::filesystem::path dataDir;
    SignalRecorder heard;
};

}  // namespace testing_support
