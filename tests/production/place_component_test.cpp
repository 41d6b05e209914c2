/*
 * Checks how a material source looks, registers and asks for bubbles while it is closed and after
 * SetStatus(true). The tests launch the workshop scene through the fixture first, then look
 * stations up by name and open them by hand. The two bubble tests read the requests the fixture
 * has recorded in heard.bubbles, so nothing on screen is inspected.
 */
#include "game/production/place_component.h"

#include <gtest/gtest.h>

#include "host/scene/class_registry.h"
#include "support/workshop_fixture.h"

namespace production_test {
namespace {

class PlaceComponentTest : public testing_support::WorkshopTest {
protected:
    // Matches the target by node identity, so asks for other stations don't count. The times keep
    // the order of recording, and an empty result means no such ask was made.
    std::vector<double> UpgradeBubblesAt(const host::Node& anchor) const {
        std::vector<double> times;
        for (const testing_support::BubbleAsk& ask : heard.bubbles) {
            if (ask.type == BubbleUIType::Upgrade && ask.target == &anchor) {
                times.push_back(ask.time);
            }
        }
        return times;
    }
};

TEST_F(PlaceComponentTest, EverySourceOfTheLevelStartsClosedWithItsKind) {
    LaunchParked();
    const std::pair<const char*, ItemType> hallOne[] = {{"StoneSource", ItemType::Stone},
                                                        {"GoldSource", ItemType::Gold},
                                                        {"SilverSource", ItemType::Silver}};
    for (const auto& [name, kind] : hallOne) {
        PlaceComponent& place = Place(name);
        EXPECT_EQ(place.GetItemType(), kind) << name;
        EXPECT_FALSE(place.GetStatus()) << name;
        EXPECT_FALSE(Node(std::string(name) + "/visualZone").ActiveSelf()) << name;
        EXPECT_TRUE(place.UnlockPoint()->ActiveSelf()) << name;
        EXPECT_TRUE(PlaceComponent::Hashset(*engine).Contains(&place)) << name;
    }
    // Hall 2's sources wait, inactive, until the hall is bought.
    EXPECT_EQ(Place("DiamondSource").GetItemType(), ItemType::Diamond);
    // Lookup by name still finds the inactive source; being in the Hashset depends on being
    // active.
    EXPECT_FALSE(PlaceComponent::Hashset(*engine).Contains(&Place("DiamondSource")));
    EXPECT_EQ(PlaceComponent::Hashset(*engine).Count(), 3u);
}

TEST_F(PlaceComponentTest, OpeningShowsTheSourceAndHidesItsZone) {
    LaunchParked();
    PlaceComponent& gold = Place("GoldSource");
    gold.SetStatus(true);
    EXPECT_TRUE(gold.GetStatus());
    EXPECT_TRUE(Node("GoldSource/visualZone").ActiveSelf());
    EXPECT_FALSE(gold.UnlockPoint()->ActiveSelf());
    // No upgrade spot stands at the gold source, so it never asks for an upgrade bubble.
    RunFor(1.5);
    // 1.5 seconds is past the one-second delay measured in the next test, so an empty list can't
    // be an ask that is still pending.
    EXPECT_TRUE(UpgradeBubblesAt(*gold.AssistantPoint()).empty());
}

TEST_F(PlaceComponentTest, AnUpgradeSpotGetsItsBubbleOneSecondAfterOpening) {
    // Found by name at run time, so a build without the class skips the test and still compiles.
    const host::ComponentClass* upgrade =
        host::ClassRegistry::Instance().FindComponent("UpgradeComponent");
    if (upgrade == nullptr) {
        GTEST_SKIP() << "the player-upgrade zone is not part of this build";
    }
    LaunchParked();
    PlaceComponent& stone = Place("StoneSource");
    host::Node& spot = Node("StoneSource/UpgradeSpot");
    bool equipped = false;
    // The component is added only where the spot has none, which avoids equipping it twice.
    for (const auto& component : spot.Components()) {
        equipped = equipped || component->ClassName() == "UpgradeComponent";
    }
    if (!equipped) {
        spot.AddComponent(upgrade->create());
    }
    const double opened = Now();
    stone.SetStatus(true);
    RunFor(0.9);
    EXPECT_TRUE(UpgradeBubblesAt(*stone.AssistantPoint()).empty());
    RunFor(0.2);
    const std::vector<double> asked = UpgradeBubblesAt(*stone.AssistantPoint());
    // Fatal on a wrong count, because asked[0] is read next.
    ASSERT_EQ(asked.size(), 1u);
    EXPECT_NEAR(asked[0], opened + 1, 1.0 / 60);
}

}  // namespace
}  // namespace production_test
