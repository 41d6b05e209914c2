/*
 * Checks that the listener component turns physics contacts of its own node into events that carry
 * the other node. SetUp hooks a recorder to all five events, which appends one line per event to a
 * shared list. A test moves the player, runs some steps and takes the list, so each comparison
 * covers only what happened since the previous take. Order matters as well as content, because the
 * list keeps the events as they arrived.
 */
#include "game/world/trigger_listener_component.h"

#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "host/physics_scene/collider.h"
#include "host/physics_scene/rigidbody.h"
#include "host/scene/scene.h"
#include "support/test_engine.h"

namespace items_test {
namespace {

// A player body with the listener, a trigger volume and a wall, stepped one physics step per
// frame; every event is written down as "<event> <other node>".
class TriggerListenerComponentTest : public ::testing::Test {
protected:
    void SetUp() override {
        engine = testing_support::MakeEngine("triggers");
        host::Scene& scene = engine->GetScene();
        // The colliders read their settings when they go live, so the nodes wake up last.
        host::Node& zone = scene.CreateNode("Zone");
        zone.SetActive(false);
        zone.SetTag("Place");
        zone.SetPosition({5, 0, 0});
        auto* volume = zone.AddComponent<host::BoxCollider>();
        volume->isTrigger = true;
        volume->size = {2, 1, 2};
        zone.SetActive(true);
        host::Node& wall = scene.CreateNode("Wall");
        wall.SetPosition({0, 0, 5});
        wall.SetActive(false);
        wall.AddComponent<host::BoxCollider>()->size = {4, 1, 1};
        wall.SetActive(true);

        player = &scene.CreateNode("Player");
        player->SetActive(false);
        body = player->AddComponent<host::Rigidbody>();
        player->AddComponent<host::SphereCollider>()->radius = 0.4f;
        player->SetActive(true);
        listener = player->AddComponent<TriggerListenerComponent>();
        Record(listener->OnTriggerEnterEvent, "enter");
        Record(listener->OnTriggerStayEvent, "stay");
        Record(listener->OnTriggerExitEvent, "exit");
        Record(listener->OnCollisionEnterEvent, "collisionEnter");
        Record(listener->OnCollisionExitEvent, "collisionExit");
        // This step runs with the player at the origin, away from zone and wall, so it should
        // leave the list empty; the first test checks that.
        Steps(1);
    }

    // The name is captured by value because the listener outlives this call and the string passed
    // in.
    void Record(TriggerListenerComponent::NodeEvent& event, const std::string& name) {
        event.AddListener(
            [this, name](host::Node& other) { events.push_back(name + " " + other.Name()); });
    }
    void Steps(int count) {
        for (int i = 0; i < count; ++i) {
            engine->Frame(0.02f);
        }
    }
    // Hands over the recorded events and leaves an empty list behind.
    std::vector<std::string> Take() { return std::exchange(events, {}); }

    std::unique_ptr<host::Engine> engine;
    host::Node* player = nullptr;
    host::Rigidbody* body = nullptr;
    TriggerListenerComponent* listener = nullptr;
    std::vector<std::string> events;
};

using Events = std::vector<std::string>;

// The step that enters raises no stay, so four steps inside give one enter and three stays.
// Leaving gives a single exit over two steps, with no further stay.
TEST_F(TriggerListenerComponentTest, VolumeEventsCarryTheVolumeNodeWithOneStayPerStep) {
    EXPECT_EQ(Take(), Events{});
    player->SetPosition({5, 0, 0});
    Steps(1);
    EXPECT_EQ(Take(), Events{"enter Zone"});
    Steps(3);
    EXPECT_EQ(Take(), (Events{"stay Zone", "stay Zone", "stay Zone"}));
    player->SetPosition({-5, 0, 0});
    Steps(2);
    EXPECT_EQ(Take(), Events{"exit Zone"});
}

// The sphere's front starts at z 4.2 and the wall's near face is at 4.5. At 4 units per second a
// step covers 0.08, so contact comes after about four of the ten steps. Only the first event is
// compared, as later ones depend on how the contact settles.
TEST_F(TriggerListenerComponentTest, SolidContactsRaiseCollisionEvents) {
    player->SetPosition({0, 0, 3.8f});
    body->SetVelocity({0, 0, 4});
    Steps(10);
    const Events touched = Take();
    ASSERT_FALSE(touched.empty());
    EXPECT_EQ(touched.front(), "collisionEnter Wall");
    player->SetPosition({0, 0, -3});
    // Clears whatever speed the collision left, so the body stays away from the wall.
    body->SetVelocity(glm::vec3(0));
    Steps(2);
    EXPECT_EQ(Take(), Events{"collisionExit Wall"});
}

// Of the first three steps one is the enter, which leaves two stays. The player remains in the
// zone after the removal, so an unchanged count shows that the listener is gone and not that the
// stays ended.
TEST_F(TriggerListenerComponentTest, ALeftListenerHearsNothingMore) {
    int heard = 0;
    const auto id = listener->OnTriggerStayEvent.AddListener([&](host::Node&) { ++heard; });
    player->SetPosition({5, 0, 0});
    Steps(3);
    EXPECT_EQ(heard, 2);
    listener->OnTriggerStayEvent.RemoveListener(id);
    Steps(3);
    EXPECT_EQ(heard, 2);
}

}  // namespace
}  // namespace items_test
