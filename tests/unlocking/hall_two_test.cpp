#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <map>
#include <string>
#include <vector>

#include "game/indicators/bubble_ui_system.h"
#include "game/sales/cashbox_component.h"
#include "game/sales/people_data.h"
#include "host/app/script_player.h"
#include "host/physics_scene/collider.h"
#include "host/scene/class_registry.h"
#include "host/scene/field_table.h"
#include "host/scene/scene.h"
#include "support/workshop_fixture.h"

namespace {

using HallTwoTest = testing_support::WorkshopTest;

// Everything the scene sells in the opening order, whatever its kind: the node of each
// component that carries an opening number, with that number.
std::map<const host::Node*, int> Unlockables(const host::Scene& scene) {
    std::map<const host::Node*, int> found;
    for (host::Component* component : scene.FindComponents<host::Component>(true)) {
        const host::ComponentClass* type = host::ClassRegistry::Instance().ClassOf(*component);
        const host::FieldInfo* field =
            type != nullptr ? type->fields.Find("sequentialOpening") : nullptr;
        if (field != nullptr) {
            found[&component->GetNode()] = field->write(type->object(*component)).get<int>();
        }
    }
    return found;
}

// The unlockables offered for purchase right now: a price or hire bubble shows on a node
// whose volume can be entered, counted for the nearest unlockable above that node.
std::vector<const host::Node*> Offered(const host::Scene& scene,
                                       const std::map<const host::Node*, int>& unlockables) {
    std::vector<const host::Node*> offered;
    const auto* bubbles = scene.FindComponent<BubbleUISystem>();
    if (bubbles == nullptr) {
        return offered;
    }
    for (const auto& bubble : bubbles->Bubbles()) {
        const host::Node* target = bubble->Target.Get();
        if (target == nullptr || !target->ActiveInHierarchy() ||
            (bubble->Type != BubbleUIType::Unlock &&
             bubble->Type != BubbleUIType::UnlockAssistant)) {
            continue;
        }
        bool enterable = false;
        for (const host::Node* up = target; up != nullptr && !enterable; up = up->Parent()) {
            for (const host::Collider* volume : up->GetComponents<host::Collider>()) {
                enterable = enterable || (volume->isTrigger && volume->IsActiveAndEnabled());
            }
            if (!up->GetComponents<host::Collider>().empty()) {
                break;
            }
        }
        for (const host::Node* up = target; up != nullptr; up = up->Parent()) {
            if (unlockables.count(up) != 0) {
                if (enterable) {
                    offered.push_back(up);
                }
                break;
            }
        }
    }
    return offered;
}

// At every value of the counter, from a new game to the last number, exactly the objects whose
// number has come are offered (nothing bought, so those passed over stay too); hall 2's
// objects once the hall is bought.
TEST_F(HallTwoTest, EachNumberIsUsedOnceAndEachObjectIsOfferedInItsTurn) {
    Launch();
    const std::map<const host::Node*, int> first = Unlockables(engine->GetScene());
    std::map<int, std::vector<std::string>> byNumber;
    for (const auto& [node, number] : first) {
        byNumber[number].push_back(node->Path());
    }
    for (const auto& [number, paths] : byNumber) {
        EXPECT_EQ(paths.size(), 1u)
            << "#" << number << " is used by " << paths.front() << " and " << paths.back();
    }
    ASSERT_FALSE(byNumber.empty());
    EXPECT_EQ(byNumber.begin()->first, 0);
    const int hall = 11;
    ASSERT_EQ(byNumber[hall], std::vector<std::string>{"Workshop/Hall2"});

    for (int counter = 0; counter <= byNumber.rbegin()->first; ++counter) {
        SCOPED_TRACE("counter " + std::to_string(counter));
        const bool hallBought = counter > hall;
        Store(R"({"gameLaunch":true,"startPack":50,"openObjectNumber":)" + std::to_string(counter) +
              R"(,"buildings":[)" + (hallBought ? R"({"Name":"Hall2","Price":0})" : "") + "]}");
        Launch();
        const std::map<const host::Node*, int> unlockables = Unlockables(engine->GetScene());
        std::vector<std::string> expected;
        for (const auto& [node, number] : unlockables) {
            if (number <= counter && !(hallBought && number == hall)) {
                expected.push_back(node->Path());
            }
        }
        std::vector<std::string> shown;
        for (const host::Node* node : Offered(engine->GetScene(), unlockables)) {
            shown.push_back(node->Path());
        }
        std::sort(expected.begin(), expected.end());
        std::sort(shown.begin(), shown.end());
        EXPECT_EQ(shown, expected);
    }
}

TEST_F(HallTwoTest, TheOrderRunsFromNoughtToTheLastNumberWithoutAGap) {
    if (host::ClassRegistry::Instance().FindComponent("AssistantComponent") == nullptr) {
        GTEST_SKIP() << "the assistant posts (#6 to #10 and hall 2's) are not in the game yet";
    }
    Launch();
    std::vector<int> numbers;
    for (const auto& [node, number] : Unlockables(engine->GetScene())) {
        numbers.push_back(number);
    }
    std::sort(numbers.begin(), numbers.end());
    for (std::size_t i = 0; i < numbers.size(); ++i) {
        ASSERT_EQ(numbers[i], static_cast<int>(i)) << "the order has a gap or a repeat there";
    }
}

// With the whole hall open, every table's jewelry goes on sale at the desk nearest to it, and
// customers come to hall 2's desk for hall 2's kinds and queue there.
TEST_F(HallTwoTest, HallTwoTablesSellAtItsDeskWhereCustomersQueue) {
    std::string buildings = R"({"Name":"Hall2","Price":0})";
    for (const char* name : {"CashDesk1", "RingTable", "EarringsTable", "CashDesk2", "RingTable2",
                             "EarringsTable2", "NecklaceTable", "CrownTable"}) {
        buildings += std::string(R"(,{"Name":")") + name + R"(","Price":0})";
    }
    Store(R"({"gameLaunch":true,"startPack":50,"openObjectNumber":18,"buildings":[)" + buildings +
          "]}");
    Launch();
    CashboxComponent& hallOne = At<CashboxComponent>("CashDesk1");
    CashboxComponent& hallTwo = At<CashboxComponent>("CashDesk2");
    EXPECT_EQ(hallOne.ItemSellList(),
              (std::vector<ItemType>{ItemType::RingJewelry, ItemType::EarringsJewelry}));
    std::vector<ItemType> sold = hallTwo.ItemSellList();
    std::sort(sold.begin(), sold.end());
    EXPECT_EQ(sold, (std::vector<ItemType>{ItemType::CrownJewelry, ItemType::NecklaceJewelry,
                                           ItemType::RingJewelry_2, ItemType::EarringsJewelry_2}));

    StandAside();
    RunFor(20);
    ASSERT_GE(hallTwo.GetPeopleCount(), 3);
    const host::Node& head = *hallTwo.QueuePoint();
    for (std::size_t k = 0; k < hallTwo.PeopleList().size(); ++k) {
        SCOPED_TRACE("customer " + std::to_string(k));
        const PeopleData& person = *hallTwo.PeopleList()[k];
        EXPECT_NE(std::find(sold.begin(), sold.end(), person.ItemType), sold.end());
        EXPECT_EQ(person.PeopleStage, CustomerStage::Queued) << "not yet in its slot";
        const glm::vec3 slot = head.Position() - head.Forward() * (1.5f * static_cast<float>(k));
        EXPECT_LT(glm::distance(slot, person.Transform->Position()), 1.0f);
    }
}

// Each of hall 2's tables, open, takes its raw materials on its conveyor, processes them onto
// the table and crafts its own jewelry there.
TEST_F(HallTwoTest, EveryHallTwoTableCraftsItsJewelryFromItsRawMaterials) {
    Store(R"({"gameLaunch":true,"startPack":50,"openObjectNumber":21,"buildings":[)"
          R"({"Name":"Hall2","Price":0},{"Name":"CashDesk2","Price":0},)"
          R"({"Name":"RingTable2","Price":0},{"Name":"EarringsTable2","Price":0},)"
          R"({"Name":"NecklaceTable","Price":0},{"Name":"CrownTable","Price":0}]})");
    Launch();
    for (const char* name : {"RingTable2", "EarringsTable2", "NecklaceTable", "CrownTable"}) {
        SCOPED_TRACE(name);
        TableComponent& table = Table(name);
        ASSERT_TRUE(table.GetStatus());
        for (const TableItemData& slot : table.ItemList()) {
            for (int i = 0; i < slot.Amount; ++i) {
                Carry(slot.ProcessedType);
            }
        }
        StandAt(table.TriggerConveyorPoint()->Position());
        const auto stocked = [&table] {
            for (const TableItemData& slot : table.ItemList()) {
                if (static_cast<int>(slot.Item.size()) < slot.Amount) {
                    return false;
                }
            }
            return true;
        };
        ASSERT_TRUE(RunUntil(stocked, 20)) << "the conveyor did not stock the table";
        EXPECT_TRUE(CarriedKinds().empty());
        StandAt(table.ProductionPoint()->Position());
        ASSERT_TRUE(RunUntil([&table] { return !table.JewelryList().empty(); }, 10));
        EXPECT_EQ(table.JewelryList().front()->GetItemType(), table.GetTableType());
        StandAside();
        RunFor(1);
    }
}

// A player with hall 1 bought and 2700 to spend buys the hall, its desk, the diamond source
// and the diamond ring table, makes a diamond ring from a diamond and hall 1's gold, sells it
// at hall 2's desk and collects the money.
TEST_F(HallTwoTest, TheRoadOfOneItemThroughHallTwo) {
    Store(
        R"({"gameLaunch":true,"tutorial":7,"startPack":50,"resources":[{"Type":0,"Amount":2700}],)"
        R"("openObjectNumber":11,"buildings":[{"Name":"CashDesk1","Price":0},)"
        R"({"Name":"RingTable","Price":0},{"Name":"StoneSource","Price":0},)"
        R"({"Name":"GoldSource","Price":0},{"Name":"SilverSource","Price":0},)"
        R"({"Name":"EarringsTable","Price":0}]})");
    Launch();
    host::ScriptPlayer script =
        host::ScriptPlayer::FromFile(std::filesystem::path(LAPIDARY_ASSETS_DIR).parent_path() /
                                     "tests" / "unlocking" / "data" / "hall_two_loop.json");
    ASSERT_FALSE(script.Validate(*engine));
    while (!script.Finished()) {
        script.Tick(*engine);
        engine->Frame();
    }
    ASSERT_FALSE(script.Failed()) << script.Errors().front();
    EXPECT_EQ(Player().openObjectNumber, 15);
    const std::vector<std::string> events = DesignEvents();
    EXPECT_EQ(events, (std::vector<std::string>{"Hall2", "CashDesk2_unlocked",
                                                "DiamondSource_unlocked", "RingTable2_unlocked"}));
    EXPECT_EQ(At<CashboxComponent>("CashDesk2").ItemSellList(),
              std::vector<ItemType>{ItemType::RingJewelry_2});
    EXPECT_EQ(Balance(), 12 * 5) << "one diamond ring sold";
}

}  // namespace
