/*
 * Checks, on a location node built by hand, that opening or closing its zone switches both the
 * marking and the collider above it, and that the registry of locations tracks whether the node is
 * active. Each test builds its own LocationScene and so its own engine.
 */
#include "game/unlocking/unlock_location_component.h"

#include <gtest/gtest.h>

#include "host/physics_scene/collider.h"
#include "host/scene/scene.h"
#include "support/test_engine.h"

namespace {

// A location node with its cover, content and a zone volume whose marking is a child, made
// in code.
struct LocationScene {
    LocationScene() : engine(testing_support::MakeEngine("unlock-location")) {
        host::Scene& scene = engine->GetScene();
        location = &scene.CreateNode("Hall");
        host::Node& cover = scene.CreateNode("locationClose", location);
        host::Node& volumeNode = scene.CreateNode("zone", &cover);
        marking = &scene.CreateNode("marking", &volumeNode);
        volume = volumeNode.AddComponent<host::BoxCollider>();
        volume->isTrigger = true;
        component = location->AddComponent<UnlockLocationComponent>();
        // The zone is the marking, which has no collider of its own, so the component has to reach
        // the volume on the parent node.
        component->zone = marking;
        component->locationClose = &cover;
        component->locationOpen = &scene.CreateNode("locationOpen", location);
    }
    // Owns the engine whose scene the raw pointers below point into, so they are valid only while
    // it lives.
    std::unique_ptr<host::Engine> engine;
    host::Node* location = nullptr;
    host::Node* marking = nullptr;
    host::BoxCollider* volume = nullptr;
    UnlockLocationComponent* component = nullptr;
};

TEST(UnlockLocationComponentTest, TheZoneVolumeOnAnAncestorFollowsTheMarking) {
    LocationScene scene;
    scene.component->SetZoneOpen(false);
    EXPECT_FALSE(scene.marking->ActiveSelf());
    EXPECT_FALSE(scene.volume->Enabled());
    scene.component->SetZoneOpen(true);
    EXPECT_TRUE(scene.marking->ActiveSelf());
    EXPECT_TRUE(scene.volume->Enabled());
    EXPECT_EQ(scene.component->UnlockPoint(), scene.marking);
}

TEST(UnlockLocationComponentTest, TheRegistryFollowsTheLocationNode) {
    LocationScene scene;
    EXPECT_TRUE(UnlockLocationComponent::Hashset(*scene.engine).Contains(scene.component));
    scene.location->SetActive(false);
    // Deactivating the node takes the component out of the registry without destroying it, so the
    // same pointer is found again after reactivation.
    EXPECT_FALSE(UnlockLocationComponent::Hashset(*scene.engine).Contains(scene.component));
    scene.location->SetActive(true);
    EXPECT_TRUE(UnlockLocationComponent::Hashset(*scene.engine).Contains(scene.component));
}

}  // namespace
