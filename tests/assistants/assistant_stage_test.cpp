#include <gtest/gtest.h>

#include <vector>

#include "assistants/support/assistant_scene_fixture.h"
#include "game/assistants/assistant_assembler_system.h"
#include "game/assistants/assistant_loader_system.h"
#include "game/assistants/assistant_seller_system.h"
#include "game/production/place_component.h"
#include "game/unlocking/unlock_assistant_system.h"
#include "game/world/carried_stack.h"
#include "game/world/progress_ui_update_signal.h"
#include "host/scene/node.h"

// The stage machines stepped one tick at a time on the real scene's posts, with the tables'
// stocks, piles and the front customer set by hand.

namespace assistant_test {
namespace {

using LoaderStage = AssistantLoaderSystem::Stage;
using AssemblerStage = AssistantAssemblerSystem::Stage;
using SellerStage = AssistantSellerSystem::Stage;

using LoaderStageTest = AssistantSceneTest;

// The lowest table stock wins, the first slot among equals; at 20 and over nobody sets off,
// until crafting takes one slot below 20.
TEST_F(LoaderStageTest, FetchesForTheSlotWithTheLowestStock) {
    LaunchWith(11, 0, {{"RingTable", "Loader"}});
    AssistantLoaderSystem& loader = System<AssistantLoaderSystem>();
    AssistantComponent& post = Post("RingTable/Loader");
    AssistantData& assistant = First("RingTable/Loader");
    ASSERT_EQ(assistant.StageOf<LoaderStage>(), LoaderStage::ChooseSlot)
        << "sources chosen at the first tick";
    ASSERT_EQ(assistant.Places.size(), 2u);
    EXPECT_EQ(assistant.Places[0].Get(), &At<PlaceComponent>("GoldSource"));
    EXPECT_EQ(assistant.Places[1].Get(), &At<PlaceComponent>("StoneSource"));

    TableComponent& table = At<TableComponent>("RingTable");
    struct Case {
        int gold, stone;
        int slot;  // -1: stays home
    };
    for (const Case& c : {Case{5, 3, 1}, Case{4, 4, 0}, Case{20, 25, -1}, Case{19, 25, 0}}) {
        SCOPED_TRACE(testing::Message() << c.gold << " and " << c.stone);
        SetStock(table, 0, c.gold);
        SetStock(table, 1, c.stone);
        assistant.SetStage(LoaderStage::ChooseSlot);
        loader.StageUpdate(post, assistant);
        if (c.slot < 0) {
            EXPECT_EQ(assistant.StageOf<LoaderStage>(), LoaderStage::ChooseSlot);
            continue;
        }
        EXPECT_EQ(assistant.StageOf<LoaderStage>(), LoaderStage::WalkToSource);
        EXPECT_EQ(assistant.PlaceIndex, c.slot);
        const PlaceComponent& source = *assistant.Places[static_cast<std::size_t>(c.slot)];
        EXPECT_EQ(assistant.Target.Get(), source.AssistantPoint());
        EXPECT_EQ(assistant.ItemType, source.GetItemType());
    }
}

// With no gold source anywhere, the ring table's loader says so at load and serves the stone
// slot only, however low the gold stock.
TEST_F(LoaderStageTest, ASlotWithNoSourceIsSkippedWithAWarning) {
    testing::internal::CaptureStderr();
    Store(R"({"gameLaunch":true,"tutorial":100,"resources":[],"buildings":[{"Name":"RingTable",)"
          R"("Price":0}],"assistants":[{"buildingName":"RingTable","assistantName":"Loader"}],)"
          R"("playerUpgrades":[0,0,0],"startPack":50,"openObjectNumber":8})");
    Launch(2, [this] { Node("GoldSource").SetActive(false); });
    const std::string warning = testing::internal::GetCapturedStderr();
    EXPECT_NE(warning.find("warning: table RingTable has no source of Gold"), std::string::npos)
        << warning;
    AssistantData& assistant = First("RingTable/Loader");
    ASSERT_EQ(assistant.Places.size(), 2u);
    EXPECT_EQ(assistant.Places[0].Get(), nullptr);
    TableComponent& table = At<TableComponent>("RingTable");
    SetStock(table, 0, 0);
    SetStock(table, 1, 5);
    System<AssistantLoaderSystem>().StageUpdate(Post("RingTable/Loader"), assistant);
    EXPECT_EQ(assistant.StageOf<LoaderStage>(), LoaderStage::WalkToSource);
    EXPECT_EQ(assistant.PlaceIndex, 1);
    SetStock(table, 1, 20);
    assistant.SetStage(LoaderStage::ChooseSlot);
    System<AssistantLoaderSystem>().StageUpdate(Post("RingTable/Loader"), assistant);
    EXPECT_EQ(assistant.StageOf<LoaderStage>(), LoaderStage::ChooseSlot);
}

// A trip ends with the item on the slot's conveyor queue and the loader looking again.
TEST_F(LoaderStageTest, UnloadsOntoTheQueueOfTheSlotItFetchedFor) {
    LaunchWith(11, 0, {{"RingTable", "Loader"}});
    TableComponent& table = At<TableComponent>("RingTable");
    SetStock(table, 0, 20);
    AssistantData& assistant = First("RingTable/Loader");
    int carried = 0;
    while (table.ItemList()[1].ConveyorItemCount() == 0 && engine->Time().time < 60) {
        engine->Frame();
        carried = std::max(carried, assistant.Items.Count());
    }
    EXPECT_EQ(carried, 1) << "one item per trip";
    ASSERT_EQ(table.ItemList()[1].ConveyorItemCount(), 1);
    EXPECT_EQ(table.ItemList()[1].ConveyorItem[0]->GetItemType(), ItemType::Stone);
    EXPECT_EQ(table.ItemList()[0].ConveyorItemCount(), 0);
    EXPECT_EQ(assistant.StageOf<LoaderStage>(), LoaderStage::Dropping) << "the drop routine runs";
    RunFor(0.6);
    EXPECT_GE(assistant.AssistantStage, 1) << "half a second later it chooses again";
    EXPECT_TRUE(assistant.Items.Empty());
}

// A second record on a post stands where it was made: only the first is driven.
TEST_F(LoaderStageTest, OnlyThePostsFirstAssistantMoves) {
    LaunchWith(11, 0, {{"RingTable", "Loader"}});
    AssistantComponent& post = Post("RingTable/Loader");
    System<UnlockAssistantSystem>().CreateAssistant(post);
    ASSERT_EQ(post.GetAssistantCount(), 2);
    const AssistantData& second = *post.AssistantList()[1];
    const glm::vec3 start = second.Transform->Position();
    const glm::vec3 firstStart = First("RingTable/Loader").Transform->Position();
    // The first one walks a trip (its home stands by the sources, so it may be back by the
    // end): the farthest it went counts.
    float farthest = 0;
    for (int step = 0; step < 50; ++step) {
        RunFor(0.1);
        farthest = std::max(
            farthest, glm::distance(First("RingTable/Loader").Transform->Position(), firstStart));
    }
    EXPECT_EQ(second.StageOf<LoaderStage>(), LoaderStage::ChooseSources);
    EXPECT_FALSE(second.Component->Agent()->hasDestination);
    // The crowd may nudge it aside as the first one leaves, no further.
    EXPECT_LT(glm::distance(second.Transform->Position(), start), 0.5f);
    EXPECT_GT(farthest, 1.0f);
}

class AssemblerStageTest : public AssistantSceneTest {
protected:
    void SetUp() override {
        AssistantSceneTest::SetUp();
        LaunchWith(11, 0, {{"RingTable", "Assembler"}});
        engine->Signals().Get<ProgressUIUpdateSignal>().AddListener(
            [this](const ProgressUITransferData& data) { rings.push_back(data.endTime); });
    }
    void Tick() { System<AssistantAssemblerSystem>().StageUpdate(post(), assistant()); }
    AssistantComponent& post() { return Post("RingTable/Assembler"); }
    AssistantData& assistant() { return First("RingTable/Assembler"); }
    TableComponent& table() { return At<TableComponent>("RingTable"); }
    std::vector<float> rings;  // the length of every ring asked for; 0 hides it
};

// 25 ticks of 0.2 add up to just under 5 in a float, so the piece starts at the 26th.
TEST_F(AssemblerStageTest, WorksTwentySixTicksUnderItsRingThenCrafts) {
    SetStock(table(), 0, 1);
    SetStock(table(), 1, 1);
    assistant().SetStage(AssemblerStage::AwaitRecipe);
    Tick();
    ASSERT_EQ(assistant().StageOf<AssemblerStage>(), AssemblerStage::Work);
    EXPECT_EQ(rings, std::vector<float>{5.0f});
    int ticks = 0;
    while (assistant().StageOf<AssemblerStage>() == AssemblerStage::Work && ticks < 40) {
        Tick();
        ++ticks;
    }
    EXPECT_EQ(ticks, 26);
    EXPECT_EQ(assistant().StageOf<AssemblerStage>(), AssemblerStage::Craft);
    Tick();
    EXPECT_EQ(assistant().StageOf<AssemblerStage>(), AssemblerStage::AwaitRecipe);
    EXPECT_EQ(table().ItemList()[0].ItemCount(), 0) << "the ingredients are taken at once";
    RunFor(1.7);  // in, effect, out: 0.25 + 0.25 and a flight of 2 x 0.5
    ASSERT_EQ(table().GetJewelryCount(), 1);
    EXPECT_EQ(table().jewelryList[0]->GetItemType(), ItemType::RingJewelry);
    EXPECT_EQ(table().jewelryList[0]->GetItemStage(), ItemStage::Resting);
}

TEST_F(AssemblerStageTest, DropsItsWorkWhenTheStockGoesAndWaitsWhileThePileIsFull) {
    SetStock(table(), 0, 1);
    SetStock(table(), 1, 1);
    assistant().SetStage(AssemblerStage::AwaitRecipe);
    Tick();
    Tick();
    SetStock(table(), 1, 0);  // the player took the stone
    Tick();
    EXPECT_EQ(assistant().StageOf<AssemblerStage>(), AssemblerStage::AwaitRecipe);
    EXPECT_EQ(rings, (std::vector<float>{5.0f, 0.0f}));

    AssistantAssemblerSystem& assembler = System<AssistantAssemblerSystem>();
    SetStock(table(), 1, 1);
    SetPile(table(), 10);
    EXPECT_FALSE(assembler.IsProduction(table()));
    Tick();
    EXPECT_EQ(assistant().StageOf<AssemblerStage>(), AssemblerStage::AwaitRecipe);
    SetPile(table(), 9);
    EXPECT_TRUE(assembler.IsProduction(table()));
    Tick();
    EXPECT_EQ(assistant().StageOf<AssemblerStage>(), AssemblerStage::Work);
}

class SellerStageTest : public AssistantSceneTest {
protected:
    void SetUp() override {
        AssistantSceneTest::SetUp();
        LaunchWith(11, 0, {{"CashDesk1", "Seller"}}, 2);
        RunFor(1);  // customers come
        ASSERT_FALSE(desk().PeopleList().empty());
        front().PeopleStage = CustomerStage::Queued;
    }
    void Tick() { System<AssistantSellerSystem>().StageUpdate(post(), assistant()); }
    AssistantComponent& post() { return Post("CashDesk1/Seller"); }
    AssistantData& assistant() { return First("CashDesk1/Seller"); }
    CashboxComponent& desk() { return At<CashboxComponent>("CashDesk1"); }
    PeopleData& front() { return *desk().PeopleList().front(); }
    void Hold(ItemType type) {
        ItemComponent& piece = MakeItem(type);
        assistant().Items.Push(*assistant().Component->StackPoint(), piece);
    }
};

// The nearest table of the wanted kind is the one, even while it has nothing and a farther
// one (hall 2's, opened here) has pieces: the seller waits for it.
TEST_F(SellerStageTest, FetchesFromTheNearestTableOfTheWantedKindOrWaits) {
    Node("Hall2/locationOpen").SetActive(true);
    TableComponent& near = At<TableComponent>("RingTable");
    TableComponent& far = At<TableComponent>("RingTable2");
    SetPile(far, 3);
    SetPile(near, 0);
    front().ItemType = ItemType::RingJewelry;
    assistant().SetStage(SellerStage::ChooseTable);
    Tick();
    EXPECT_EQ(assistant().StageOf<SellerStage>(), SellerStage::ChooseTable);
    SetPile(near, 1);
    Tick();
    EXPECT_EQ(assistant().StageOf<SellerStage>(), SellerStage::WalkToTable);
    EXPECT_EQ(assistant().Table.Get(), &near);
    EXPECT_EQ(assistant().Target.Get(), near.AssistantPoint());
}

// Carrying earrings for a customer who wants a ring, the seller goes for one and then sells
// the ring, keeping the earrings for someone else.
TEST_F(SellerStageTest, SellsTheMatchingPieceAndKeepsTheRest) {
    front().ItemType = ItemType::RingJewelry;
    Hold(ItemType::EarringsJewelry);
    assistant().SetStage(SellerStage::Serve);
    Tick();
    EXPECT_EQ(assistant().StageOf<SellerStage>(), SellerStage::ChooseTable) << "no ring in hand";

    Hold(ItemType::RingJewelry);
    assistant().SetStage(SellerStage::Serve);
    const int sold = desk().jewelrySold;
    Tick();
    EXPECT_EQ(assistant().StageOf<SellerStage>(), SellerStage::Serve);
    ASSERT_EQ(assistant().Items.Count(), 1);
    EXPECT_EQ(assistant().Items.At(0)->GetItemType(), ItemType::EarringsJewelry);
    ASSERT_EQ(front().Items.Count(), 1);
    EXPECT_EQ(front().Items.At(0)->GetItemType(), ItemType::RingJewelry);
    EXPECT_EQ(desk().jewelrySold, sold + 1);
    Tick();
    EXPECT_EQ(front().Items.Count(), 1) << "a served customer is not served again";

    // The ring pays 4 money items, then the customer leaves.
    const std::shared_ptr<PeopleData> served = desk().PeopleList().front();
    const int money = desk().GetMoneyCount();
    RunFor(1.6);
    EXPECT_EQ(desk().GetMoneyCount(), money + 4);
    EXPECT_NE(desk().PeopleList().empty() ? nullptr : desk().PeopleList().front(), served);
}

}  // namespace
}  // namespace assistant_test
