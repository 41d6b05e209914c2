#include "game/unlocking/unlock_zone_system.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "framework/bootstrap/bootstrap.h"
#include "game/production/place_component.h"
#include "game/production/table_component.h"
#include "game/sales/cashbox_component.h"
#include "game/unlocking/sequential_opening_signal.h"
#include "game/world/effect_signal.h"
#include "game/world/resource_change_signal.h"
#include "game/world/unlock_zone_component.h"
#include "game/world/unlockable_object.h"
#include "game/world/vibration_signal.h"
#include "host/physics_scene/collider.h"
#include "host/scene/scene.h"
#include "support/test_engine.h"
#include "support/workshop_fixture.h"

namespace unlock_test {
namespace {

using UnlockZoneSystemTest = testing_support::WorkshopTest;

struct Station {
    std::string path;
    std::string kind;
    int opening;
    int price;
};

// The opening order of the level; hall 2's numbers leave 6 to 11 to the assistants' posts and
// the hall itself.
// Hall 2's prices follow the income the shop makes by then (docs/level.md, the economy).
const std::vector<Station> kStations = {
    {"Hall1/CashDesk1", "CashboxComponent", 0, 40},
    {"Hall1/RingTable", "TableComponent", 1, 60},
    {"Hall1/StoneSource", "PlaceComponent", 2, 30},
    {"Hall1/GoldSource", "PlaceComponent", 3, 50},
    {"Hall1/SilverSource", "PlaceComponent", 4, 100},
    {"Hall1/EarringsTable", "TableComponent", 5, 150},
    {"locationOpen/CashDesk2", "CashboxComponent", 12, 680},
    {"locationOpen/DiamondSource", "PlaceComponent", 13, 700},
    {"locationOpen/RingTable2", "TableComponent", 14, 650},
    {"locationOpen/EarringsTable2", "TableComponent", 15, 650},
    {"locationOpen/NecklaceTable", "TableComponent", 16, 680},
    {"locationOpen/CrownTable", "TableComponent", 17, 650},
    {"locationOpen/StoneSource2", "PlaceComponent", 18, 600},
    {"locationOpen/GoldSource2", "PlaceComponent", 19, 600},
    {"locationOpen/SilverSource2", "PlaceComponent", 20, 620},
};

bool Contains(const std::string& text, const std::string& part) {
    return text.find(part) != std::string::npos;
}

TEST_F(UnlockZoneSystemTest, ANewGameOffersOnlyTheFirstObjectOfTheOrder) {
    Launch();
    for (const Station& station : kStations) {
        SCOPED_TRACE(station.path);
        const auto& object = At<UnlockableObject>(station.path);
        EXPECT_EQ(object.ClassName(), station.kind);
        const int opening = object.GetOpeningNumber();
        const int price = object.GetPrice();
        const bool open = object.GetStatus();
        EXPECT_EQ(opening, station.opening);
        EXPECT_EQ(price, station.price);
        EXPECT_FALSE(open);
        const UnlockZoneComponent& zone = Zone(station.path);
        EXPECT_EQ(zone.zone.Get(), &Node(station.path + "/unlockZone/zone"));
        const bool hall1 = station.path.rfind("Hall1/", 0) == 0;
        EXPECT_EQ(UnlockZoneComponent::Hashset(*engine).Contains(&zone), hall1);
        const bool offered = station.opening == 0;
        EXPECT_EQ(PriceBubble(station.path), offered ? "40" : "");
        if (hall1) {  // hall 2's zones wait, unloaded, until the hall opens
            EXPECT_EQ(zone.GetStatus(), offered);
            EXPECT_EQ(zone.GetNode().GetComponent<host::Collider>()->Enabled(), offered);
        }
    }
    EXPECT_EQ(heard.payments.size(), 0u);
    EXPECT_EQ(heard.openings, 0);
}

// A price of 100 goes in 36 payments, about a tenth of the rest each, then ones that slow down
// to a full cooldown before the last; each payment vibrates, and the opening shows the next.
TEST_F(UnlockZoneSystemTest, APriceOfAHundredTakesThirtySixPayments) {
    Store(R"({"resources":[{"Type":0,"Amount":1000}],"openObjectNumber":4})");
    Launch();
    ASSERT_TRUE(Zone("SilverSource").GetStatus());
    EXPECT_EQ(PriceBubble("SilverSource"), "100");
    EXPECT_FALSE(Zone("EarringsTable").GetStatus());
    StandAt("SilverSource/unlockZone");
    RunFor(6);
    std::vector<int> expected = {10, 9, 8, 7, 6, 6, 5, 4, 4, 4, 3, 3, 3, 2, 2, 2, 2, 2};
    expected.insert(expected.end(), 18, 1);
    ASSERT_EQ(heard.payments, expected);
    // While much is left a payment comes every physics step; the last five are spaced
    // cooldown / 4, / 3, / 2 and / 1 apart (each rounded up to the next step).
    const std::vector<double>& at = heard.paymentTimes;
    EXPECT_NEAR(at[1] - at[0], 0.02, 1e-6);
    const double gaps[] = {1.0 / 4, 1.0 / 3, 1.0 / 2, 1.0};
    for (int i = 0; i < 4; ++i) {
        const double gap = at[32 + i] - at[31 + i];
        EXPECT_GE(gap, gaps[i] - 1e-6);
        EXPECT_LT(gap, gaps[i] + 0.02 + 1e-6);
    }
    EXPECT_EQ(heard.vibrations, 36);
    EXPECT_EQ(Balance(), 900);
    EXPECT_TRUE(At<PlaceComponent>("SilverSource").GetStatus());
    EXPECT_EQ(Player().openObjectNumber, 5);
    EXPECT_EQ(DesignEvents().back(), "SilverSource_unlocked");
    EXPECT_TRUE(Zone("EarringsTable").GetStatus());
    EXPECT_EQ(PriceBubble("EarringsTable"), "150");
    RunFor(2);  // standing on: the paid object takes nothing more
    EXPECT_EQ(heard.payments.size(), 36u);
}

TEST_F(UnlockZoneSystemTest, APaymentNeverExceedsTheBalanceAndResumesWhenMoneyComes) {
    Store(R"({"resources":[{"Type":0,"Amount":3}],"buildings":[{"Name":"CashDesk1","Price":40}]})");
    Launch();
    EXPECT_EQ(PriceBubble("CashDesk1"), "40");
    StandAt("CashDesk1/unlockZone");
    RunFor(2);
    EXPECT_EQ(heard.payments, std::vector<int>{3});
    EXPECT_EQ(Balance(), 0);
    EXPECT_EQ(At<CashboxComponent>("CashDesk1").GetPrice(), 37);
    EXPECT_EQ(PriceBubble("CashDesk1"), "37");
    EXPECT_TRUE(Contains(StoredRecord(), R"({"Name":"CashDesk1","Price":37})"));
    engine->Signals().Get<ResourceChangeSignal>().Dispatch(ResourceType::Money, 2);
    Steps(2);
    EXPECT_EQ(heard.payments, (std::vector<int>{3, 2}));
    EXPECT_EQ(Balance(), 0);
}

// The Money entry is looked up on entering: money that first appears while the player stands
// in the zone is paid only after the zone is entered again, and then at once.
TEST_F(UnlockZoneSystemTest, EnteringAgainPaysAtOnceWhateverThePacingSaid) {
    Launch();
    StandAt("CashDesk1/unlockZone");
    RunFor(0.5);
    engine->Signals().Get<ResourceChangeSignal>().Dispatch(ResourceType::Money, 100);
    RunFor(0.5);
    EXPECT_TRUE(heard.payments.empty());
    StandAside();
    Steps(2);
    At<CashboxComponent>("CashDesk1").SetPrice(3);
    StandAt("CashDesk1/unlockZone");
    Steps(2);
    ASSERT_EQ(heard.payments, std::vector<int>{1});  // next due in cooldown / 2
    const double first = heard.paymentTimes[0];
    StandAside();
    Steps(2);
    StandAt("CashDesk1/unlockZone");
    Steps(2);
    ASSERT_EQ(heard.payments.size(), 2u);
    EXPECT_LT(heard.paymentTimes[1] - first, 0.1);
}

// Money, bubble, record, status, counter, save, re-evaluation, effect, event, vibration.
TEST_F(UnlockZoneSystemTest, TheFinalPaymentOpensInTheDesignedOrder) {
    Store(R"({"resources":[{"Type":0,"Amount":10}],"buildings":[{"Name":"CashDesk1","Price":1}]})");
    Launch();
    bool openAtReEvaluation = false;
    bool eventBeforeEffect = true;
    bool eventBeforeVibration = false;
    engine->Signals().Get<SequentialOpeningSignal>().AddListener(
        [&](bool) {
            openAtReEvaluation = At<CashboxComponent>("CashDesk1").GetStatus() &&
                                 !Node("CashDesk1/unlockZone").ActiveSelf() &&
                                 Player().openObjectNumber == 1 &&
                                 Contains(StoredRecord(), R"({"Name":"CashDesk1","Price":0})") &&
                                 Contains(StoredRecord(), R"("openObjectNumber":1)");
        },
        -1);
    const auto unlockedEvent = [this] {
        const std::vector<std::string> events = DesignEvents();
        return std::find(events.begin(), events.end(), "CashDesk1_unlocked") != events.end();
    };
    engine->Signals().Get<EffectSignal>().AddListener(
        [&](const host::NodeRef&, EffectType) { eventBeforeEffect = unlockedEvent(); }, -1);
    engine->Signals().Get<VibrationSignal>().AddListener(
        [&](host::HapticKind) { eventBeforeVibration = unlockedEvent(); }, -1);
    heard.log.clear();
    StandAt("CashDesk1/unlockZone");
    Steps(3);
    const std::vector<std::string> expected = {
        "money -1", "bubble 0", "queue", "opening", "bubble 60", "effect CashDesk1", "vibration"};
    EXPECT_EQ(heard.log, expected);
    EXPECT_TRUE(openAtReEvaluation);
    EXPECT_FALSE(eventBeforeEffect);
    EXPECT_TRUE(eventBeforeVibration);
    EXPECT_EQ(PriceBubble("CashDesk1"), "");
    EXPECT_EQ(PriceBubble("RingTable"), "60");
    EXPECT_TRUE(Zone("RingTable").GetStatus());
}

// Paid objects come back open at launch with nothing to show for it; partly paid ones keep
// what is left, and records of objects the scene lacks stay as they are.
TEST_F(UnlockZoneSystemTest, ALaunchRestoresPaidAndPartlyPaidObjectsQuietly) {
    Store(R"({"resources":[{"Type":0,"Amount":10}],"openObjectNumber":1,"buildings":[)"
          R"({"Name":"CashDesk1","Price":0},{"Name":"RingTable","Price":37},)"
          R"({"Name":"Ghost","Price":3}]})");
    Launch();
    const auto& desk = At<CashboxComponent>("CashDesk1");
    EXPECT_TRUE(desk.GetStatus());
    EXPECT_FALSE(Node("CashDesk1/unlockZone").ActiveSelf());
    EXPECT_TRUE(desk.itemSellList.empty());
    EXPECT_EQ(At<TableComponent>("RingTable").GetPrice(), 37);
    EXPECT_EQ(PriceBubble("RingTable"), "37");
    EXPECT_FALSE(Zone("StoneSource").GetStatus());
    EXPECT_EQ(Player().openObjectNumber, 1);
    EXPECT_EQ(heard.openings, 0);
    EXPECT_EQ(heard.vibrations, 0);
    EXPECT_GE(heard.queueChecks, 1);
    for (const std::string& entry : heard.log) {
        EXPECT_EQ(entry.rfind("effect", 0), std::string::npos) << entry;
    }
    for (const std::string& name : DesignEvents()) {
        EXPECT_EQ(name.find("_unlocked"), std::string::npos) << name;
    }
    const host::Json report = [this] {
        for (const auto& [name, section] : engine->ReportSections()) {
            if (name == "unlocked") {
                return section();
            }
        }
        return host::Json();
    }();
    EXPECT_EQ(report["CashDesk1"], true);
    EXPECT_EQ(report["RingTable"], false);
    EXPECT_EQ(report["CrownTable"], false);
    EXPECT_EQ(report.size(), kStations.size());
    StandAt("RingTable/unlockZone");
    Steps(2);
    EXPECT_EQ(heard.payments, std::vector<int>{3});
    EXPECT_TRUE(Contains(StoredRecord(), R"({"Name":"RingTable","Price":34})"));
    EXPECT_TRUE(Contains(StoredRecord(), R"({"Name":"Ghost","Price":3})"));
}

// A scene price of 0 opens the object at launch whatever its number, and a newly open table's
// kind goes to the nearest desk's list once.
TEST_F(UnlockZoneSystemTest, ATableSellsAtTheNearestDeskOnlyOnce) {
    Launch(2, [this] { At<TableComponent>("EarringsTable").price = 0; });
    EXPECT_TRUE(At<TableComponent>("EarringsTable").GetStatus());
    EXPECT_EQ(At<CashboxComponent>("CashDesk1").itemSellList,
              std::vector<ItemType>{ItemType::EarringsJewelry});
    EXPECT_EQ(Player().openObjectNumber, 0);

    for (const bool alreadySold : {false, true}) {
        SCOPED_TRACE(alreadySold ? "kind already sold" : "new kind");
        Store(R"({"resources":[{"Type":0,"Amount":10}],"openObjectNumber":1,"buildings":[)"
              R"({"Name":"CashDesk1","Price":0},{"Name":"RingTable","Price":1}]})");
        Launch();
        auto& sold = At<CashboxComponent>("CashDesk1").itemSellList;
        if (alreadySold) {
            sold.push_back(ItemType::RingJewelry);
        }
        heard.queueChecks = 0;
        StandAt("RingTable/unlockZone");
        Steps(3);
        ASSERT_TRUE(At<TableComponent>("RingTable").GetStatus());
        EXPECT_EQ(sold, std::vector<ItemType>{ItemType::RingJewelry});
        EXPECT_EQ(heard.queueChecks, alreadySold ? 0 : 1);
    }
}

TEST_F(UnlockZoneSystemTest, AZoneWithNothingAboveItIsIgnored) {
    Store(R"({"resources":[{"Type":0,"Amount":100}]})");
    Launch(2, [this] {
        host::Node& node = engine->GetScene().CreateNode("strayZone");
        node.SetTag("UnlockZone");
        node.SetPosition({0, 0, 6});
        host::Node& marking = engine->GetScene().CreateNode("zone", &node);
        node.SetActive(false);  // the volume joins the physics as a trigger when switched on
        node.AddComponent<host::BoxCollider>()->isTrigger = true;
        node.AddComponent<UnlockZoneComponent>()->zone = marking;
        node.SetActive(true);
    });
    EXPECT_TRUE(Node("strayZone/zone").ActiveSelf());  // the loading step left it alone
    StandAt("strayZone");
    RunFor(1);
    EXPECT_TRUE(heard.payments.empty());
    EXPECT_EQ(Balance(), 100);
}

// A kind the unlocking has never heard of joins through the interface alone: it is offered,
// paid into, opened (with its own opening step), saved, counted and reported.
class TestGate : public UnlockableObject {
public:
    int GetPrice() const override { return price; }
    void SetPrice(int value) override { price = value; }
    int GetOpeningNumber() const override { return 0; }
    bool GetStatus() const override { return isOpen; }
    void SetStatus(bool status) override {
        isOpen = status;
        zone->SetActive(!status);
    }
    host::Node* UnlockPoint() const override { return zone.Get(); }
    host::Node* LockPoint() const override { return zone.Get(); }
    void Opened(host::Engine& /*engine*/) override { ++opened; }

    int price = 3;
    bool isOpen = false;
    int opened = 0;
    host::NodeRef zone;
};

TEST_F(UnlockZoneSystemTest, ANewKindIsSoldThroughTheInterfaceAlone) {
    Store(R"({"resources":[{"Type":0,"Amount":100}]})");
    TestGate* gate = nullptr;
    Launch(2, [this, &gate] {
        host::Node& node = engine->GetScene().CreateNode("Gate");
        node.SetPosition({0, 0, 6});
        gate = node.AddComponent<TestGate>();
        host::Node& zone = engine->GetScene().CreateNode("unlockZone", &node);
        zone.SetTag("UnlockZone");
        zone.SetActive(false);  // the volume joins the physics as a trigger when switched on
        zone.AddComponent<host::BoxCollider>()->isTrigger = true;
        zone.AddComponent<UnlockZoneComponent>();
        zone.SetActive(true);
        gate->zone = zone;
    });
    EXPECT_EQ(PriceBubble("Gate"), "3");
    StandAt("Gate");
    RunFor(2);
    EXPECT_EQ(heard.payments, (std::vector<int>{1, 1, 1}));
    EXPECT_TRUE(gate->GetStatus());
    EXPECT_EQ(gate->opened, 1);
    EXPECT_EQ(Player().openObjectNumber, 1);
    EXPECT_EQ(DesignEvents().back(), "Gate_unlocked");
    EXPECT_TRUE(Contains(StoredRecord(), R"({"Name":"Gate","Price":0})"));
    for (const auto& [name, section] : engine->ReportSections()) {
        if (name == "unlocked") {
            EXPECT_EQ(section()["Gate"], true);
        }
    }
}

// Desks made in code: the nearest wins, the first registered among equals, and nothing
// beyond 99999 counts.
TEST(UnlockZoneSearchTest, TheNearestRegisteredDeskIsFound) {
    auto engine = testing_support::MakeEngine("unlock-search");
    host::Scene& scene = engine->GetScene();
    host::Node& table = scene.CreateNode("Table");
    EXPECT_EQ(UnlockZoneSystem::SearchComponent(table), nullptr);
    const auto desk = [&scene](const std::string& name, glm::vec3 position) {
        host::Node& node = scene.CreateNode(name);
        node.SetPosition(position);
        return node.AddComponent<CashboxComponent>();
    };
    desk("Far", {100000, 0, 0});
    EXPECT_EQ(UnlockZoneSystem::SearchComponent(table), nullptr);
    CashboxComponent* east = desk("East", {3, 0, 0});
    desk("West", {-3, 0, 0});
    EXPECT_EQ(UnlockZoneSystem::SearchComponent(table), east);
    CashboxComponent* near = desk("Near", {0, 0, 2});
    EXPECT_EQ(UnlockZoneSystem::SearchComponent(table), near);
    near->GetNode().SetActive(false);  // an inactive desk is not registered
    EXPECT_EQ(UnlockZoneSystem::SearchComponent(table), east);
}

// A saved price above the object's whole price is clamped to it with one warning; a counter at
// the top of the int range stays there on the next opening instead of turning negative.
TEST_F(UnlockZoneSystemTest, SavedPricesAndTheCounterStayInTheirRange) {
    Store(R"({"resources":[{"Type":0,"Amount":10}],)"
          R"("buildings":[{"Name":"CashDesk1","Price":1},{"Name":"RingTable","Price":999999}],)"
          R"("openObjectNumber":2147483647})");
    testing::internal::CaptureStderr();
    Launch();
    const std::string warnings = testing::internal::GetCapturedStderr();
    EXPECT_EQ(std::count(warnings.begin(), warnings.end(), '\n'), 1) << warnings;
    EXPECT_NE(warnings.find("field 'buildings[1].Price' out of range"), std::string::npos)
        << warnings;
    EXPECT_EQ(At<TableComponent>("RingTable").GetPrice(), 60);
    StandAt("CashDesk1/unlockZone");
    Steps(3);
    EXPECT_TRUE(At<CashboxComponent>("CashDesk1").GetStatus());
    EXPECT_EQ(Player().openObjectNumber, 2147483647);
    EXPECT_TRUE(Contains(StoredRecord(), R"({"Name":"RingTable","Price":60})"));
}

}  // namespace
}  // namespace unlock_test

LAPIDARY_REGISTER_COMPONENT(unlock_test::TestGate, "TestGate")
