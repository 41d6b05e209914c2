/*
 * Builds a small node tree in code and checks how a zone's open state and its registration move
 * independently. SetBuildingOpen drives the marking, the reported status and the trigger volume
 * together, while membership in the set follows the activity of the zone's node and its parent.
 * Each test builds its own ZoneScene.
 */
#include "game/world/unlock_zone_component.h"

#include <gtest/gtest.h>

#include "host/physics_scene/collider.h"
#include "host/scene/scene.h"
#include "support/test_engine.h"

namespace {

// A zone volume with its marking, under a station node, all made in code.
struct ZoneScene {
    ZoneScene() : engine(testing_support::MakeEngine("unlock-zone")) {
        station = &engine->GetScene().CreateNode("Station");
        host::Node& node = engine->GetScene().CreateNode("unlockZone", station);
        // A child of the zone's node, so hiding it leaves that node active and the zone
        // registered.
        marking = &engine->GetScene().CreateNode("zone", &node);
        volume = node.AddComponent<host::BoxCollider>();
        volume->isTrigger = true;
        zone = node.AddComponent<UnlockZoneComponent>();
        zone->zone = marking;
    }
    // The raw pointers below refer into this engine's scene and are usable only while it lives.
    std::unique_ptr<host::Engine> engine;
    host::Node* station = nullptr;
    host::Node* marking = nullptr;
    host::BoxCollider* volume = nullptr;
    UnlockZoneComponent* zone = nullptr;
};

TEST(UnlockZoneComponentTest, OpeningShowsTheMarkingAndTurnsTheVolumeOn) {
    ZoneScene scene;
    // A new zone counts as open before any SetBuildingOpen call.
    ASSERT_TRUE(scene.zone->GetStatus());
    scene.zone->SetBuildingOpen(false);
    EXPECT_FALSE(scene.zone->GetStatus());
    EXPECT_FALSE(scene.marking->ActiveSelf());
    EXPECT_FALSE(scene.volume->Enabled());
    // Hidden, but still registered: the loading step must find it again.
    EXPECT_TRUE(UnlockZoneComponent::Hashset(*scene.engine).Contains(scene.zone));
    scene.zone->SetBuildingOpen(true);
    EXPECT_TRUE(scene.zone->GetStatus());
    EXPECT_TRUE(scene.volume->Enabled());
}

TEST(UnlockZoneComponentTest, TheRegistryFollowsTheUnlockNode) {
    ZoneScene scene;
    EXPECT_TRUE(UnlockZoneComponent::Hashset(*scene.engine).Contains(scene.zone));
    scene.zone->GetNode().SetActive(false);  // what an opening station does to it
    EXPECT_FALSE(UnlockZoneComponent::Hashset(*scene.engine).Contains(scene.zone));
    scene.station->SetActive(false);
    // Its own flag is on again, but the inactive station keeps it out until line-up of both flags
    // is restored below.
    scene.zone->GetNode().SetActive(true);
    EXPECT_FALSE(UnlockZoneComponent::Hashset(*scene.engine).Contains(scene.zone));
    scene.station->SetActive(true);
    EXPECT_TRUE(UnlockZoneComponent::Hashset(*scene.engine).Contains(scene.zone));
}

TEST(UnlockZoneComponentTest, AZoneWithoutMarkingIsNeverOffered) {
    ZoneScene scene;
    // Status turns false although the node and volume were left untouched.
    scene.zone->zone = nullptr;
    EXPECT_FALSE(scene.zone->GetStatus());
    scene.zone->SetBuildingOpen(true);  // no marking to show; the volume still follows
    EXPECT_TRUE(scene.volume->Enabled());
}

}  // namespace
