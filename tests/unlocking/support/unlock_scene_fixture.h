#pragma once
#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "framework/data/player_data.h"
#include "host/app/engine.h"
#include "host/scene/field_codec.h"
#include "indicators/bubble_ui_transfer_data.h"

class UnlockZoneComponent;

namespace unlock_test {

// The shipped workshop scene, with the indicator systems listed before the unlocking ones
// (their init must be listening when the zones send their first price bubbles).
host::Json WorkshopScene();

// What the unlocking sent out during a test, in order.
struct Heard {
    std::vector<int> payments;  // money taken, as positive numbers
    std::vector<double> paymentTimes;
    std::vector<std::string> log;  // "money -4", "bubble 0", "opening", "effect", ...
    int vibrations = 0;
    int queueChecks = 0;
    int openings = 0;
};

// Runs the real engine headless on the workshop scene; engines made one after another on
// one data folder are later launches of the same player.
class UnlockSceneTest : public ::testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;

    // A new engine on the data folder, the scene loaded, `edit` run before the first frame
    // (the scene's starts and inits), then `frames` frames.
    void Launch(int frames = 2, const std::function<void()>& edit = nullptr);
    void Frames(int count);
    void Seconds(double seconds);
    // Runs frames until this many more physics steps have passed.
    void Steps(int count);
    // Ends the running engine, then writes the record a next launch finds.
    void Store(const std::string& record);
    std::string StoredRecord() const;
    Ravlo::PlayerData& Player() const;

    host::Node& Node(const std::string& path) const;
    template <class T>
    T& At(const std::string& path) const {
        T* found = Node(path).GetComponent<T>();
        if (found == nullptr) {
            throw std::runtime_error("no such component at " + path);
        }
        return *found;
    }
    UnlockZoneComponent& Zone(const std::string& station) const;
    // Puts the player down on a node at once (the physics step then reports the volumes).
    void StandAt(const std::string& path);
    void StandAside();
    int Balance() const;
    // The text of the price bubble over a station's unlock zone; empty when none shows.
    std::string PriceBubble(const std::string& station) const;
    // The text of the price bubble on a node; empty when none shows.
    std::string BubbleAt(const std::string& path) const;
    std::vector<std::string> DesignEvents() const;

    std::unique_ptr<host::Engine> engine;
    std::filesystem::path dataDir;
    Heard heard;

private:
    void Listen();
};

}  // namespace unlock_test
