/*
 * Tests how customers queue at the cash desks: which kind of item they want, when newcomers
 * arrive, where the spots of a line lie and how a customer leaves. ItemIndex is called directly
 * with fixed rolls, while the other tests launch the workshop scene, adjust public fields of the
 * system or a desk and run frames until a condition holds or a limit in seconds passes. References
 * to the system and desks belong to the engine of the latest Launch, so they are fetched after it.
 */
#include "game/sales/people_queue_system.h"

#include <gtest/gtest.h>

#include <map>

#include "game/sales/people_queue_check_signal.h"
#include "game/world/navigation_update_signal.h"
#include "host/navigation/nav_mesh.h"
#include "host/navigation_scene/nav_agent.h"
#include "host/navigation_scene/navigation_module.h"
#include "support/workshop_fixture.h"

namespace sales_test {
namespace {

TEST(PeopleQueueSystemItemIndex, FollowsTheShareTableAtItsBoundaries) {
    struct Case {
        std::size_t count;
        int r;
        int index;
    };
    // The upper bounds are inclusive, so cases sit on both sides of them: with three kinds a roll
    // of 60 gives index 0 and 61 gives 1, then 85 gives 1 and 86 gives 2. A single kind, and the
    // counts of five and seven, give index 0 even for rolls near 100.
    const Case cases[] = {
        {1, 100, 0}, {2, 75, 0},  {2, 76, 1},  {3, 60, 0}, {3, 61, 1}, {3, 85, 1},
        {3, 86, 2},  {4, 50, 0},  {4, 51, 1},  {4, 75, 1}, {4, 76, 2}, {4, 90, 2},
        {4, 91, 3},  {4, 100, 3}, {5, 100, 0}, {7, 99, 0},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(PeopleQueueSystem::ItemIndex(c.count, c.r), c.index)
            << c.count << " kinds, r = " << c.r;
    }
}

using PeopleQueueSystemTest = testing_support::WorkshopTest;

TEST_F(PeopleQueueSystemTest, ItemRandomWantsTheFirstKindsMost) {
    Launch();
    PeopleQueueSystem& queue = System<PeopleQueueSystem>();
    const ItemType A = ItemType::RingJewelry, B = ItemType::EarringsJewelry,
                   C = ItemType::NecklaceJewelry, D = ItemType::CrownJewelry;
    struct Case {
        std::vector<ItemType> kinds;
        std::vector<double> shares;  // out of 101
    };
    // The shares follow from a roll of 0 to 100 inclusive, 101 equally likely values. For two
    // kinds, rolls 0 to 75 make 76 of them and 76 to 100 make 25; for three, the split is 61, 25
    // and 15. Five kinds fall outside the table, so the first takes all 101.
    const Case cases[] = {
        {{A, B}, {76, 25}},
        {{A, B, C}, {61, 25, 15}},
        {{A, B, C, D}, {51, 25, 15, 10}},
        {{A, B, C, D, ItemType::RingJewelry_2}, {101, 0, 0, 0, 0}},
    };
    const int draws = 200000;
    for (const Case& c : cases) {
        std::map<ItemType, int> seen;
        for (int i = 0; i < draws; ++i) {
            ++seen[queue.ItemRandom(c.kinds)];
        }
        for (std::size_t k = 0; k < c.kinds.size(); ++k) {
            // A kind that was never drawn is added to the map here with a count of zero, which is
            // what a share of 0 expects.
            EXPECT_NEAR(seen[c.kinds[k]] / static_cast<double>(draws), c.shares[k] / 101, 0.01)
                << c.kinds.size() << " kinds, kind " << k;
        }
    }
}

TEST_F(PeopleQueueSystemTest, FillsAnOpenDeskOnePerSpawnPassAndQueuesThemAGapApart) {
    Launch();
    StandAside();
    PeopleQueueSystem& queue = System<PeopleQueueSystem>();
    CashboxComponent& desk = At<CashboxComponent>("Hall1/CashDesk1");
    OpenDesk(desk, {ItemType::RingJewelry});
    std::vector<double> arrivals;
    ASSERT_TRUE(RunUntil(
        [&] {
            // Adds one time stamp per newcomer, so two customers arriving in the same frame get
            // equal times and fail the spacing check below.
            while (static_cast<int>(arrivals.size()) < desk.GetPeopleCount()) {
                arrivals.push_back(engine->Time().time);
            }
            return desk.GetPeopleCount() == queue.queueCapacity;
        },
        5));
    ASSERT_EQ(arrivals.size(), 5u);
    for (std::size_t i = 1; i < arrivals.size(); ++i) {
        EXPECT_GE(arrivals[i] - arrivals[i - 1], queue.cooldown - 1e-6) << "customer " << i;
        // A spawn pass can only happen on a frame, so the wait may overrun the cooldown by up to
        // one frame of 1/60 second.
        EXPECT_LE(arrivals[i] - arrivals[i - 1], queue.cooldown + 1 / 60.0 + 1e-6)
            << "customer " << i;
    }
    RunFor(2);
    EXPECT_EQ(desk.GetPeopleCount(), 5) << "a full queue gets nobody more";

    ASSERT_TRUE(RunUntil(
        [&] {
            for (const auto& person : desk.PeopleList()) {
                if (person->PeopleStage == CustomerStage::Arriving) {
                    return false;
                }
            }
            return true;
        },
        20));
    const host::Node& head = *desk.QueuePoint();
    for (std::size_t k = 0; k < desk.PeopleList().size(); ++k) {
        const PeopleData& person = *desk.PeopleList()[k];
        EXPECT_EQ(person.ItemType, ItemType::RingJewelry);
        // Spot k lies k gaps of 1.5 behind the queue point, so the fifth customer (k = 4) belongs
        // 6 units back. This holds only while the line is straight and gapSize is 1.5.
        const glm::vec3 slot = head.Position() - head.Forward() * (1.5f * static_cast<float>(k));
        const float tolerance = person.Component->Agent()->stoppingDistance + queue.distanceOffset;
        EXPECT_LE(glm::distance(slot, person.Transform->Position()), tolerance + 0.01f)
            << "customer " << k << " stands off its slot";
        glm::vec3 towards = head.Position() - person.Transform->Position();
        towards.y = 0;
        // The head customer is left out because it stands almost on the queue point, where the
        // direction towards it means nothing. For the others 0.99 allows a turn of about 8
        // degrees.
        if (k > 0) {
            EXPECT_GT(glm::dot(glm::normalize(towards), person.Transform->Forward()), 0.99f)
                << "customer " << k << " does not face the desk";
        }
    }
}

TEST_F(PeopleQueueSystemTest, ASavedOpenDeskSellsTheKindOfTheTableThatOpensOntoIt) {
    // The record must be stored before Launch, which is when the save is read. It lists the desk
    // and RingTable at price 0, and the desk is expected to sell rings without any OpenDesk call.
    Store(R"({"gameLaunch":true,"tutorial":0,"resources":[],)"
          R"("buildings":[{"Name":"CashDesk1","Price":0},{"Name":"RingTable","Price":0}],)"
          R"("assistants":[],"playerUpgrades":[0,0,0],"startPack":50,"openObjectNumber":2})");
    Launch();
    CashboxComponent& desk = At<CashboxComponent>("Hall1/CashDesk1");
    EXPECT_TRUE(desk.GetStatus());
    EXPECT_EQ(desk.ItemSellList(), std::vector<ItemType>{ItemType::RingJewelry});
    EXPECT_TRUE(RunUntil([&] { return desk.GetPeopleCount() == 5; }, 3));
}

TEST_F(PeopleQueueSystemTest, QueueCheckTopsUpOnlyOpenSellingDesksWithAtMostOneCustomer) {
    Launch();
    StandAside();
    PeopleQueueSystem& queue = System<PeopleQueueSystem>();
    CashboxComponent& desk = At<CashboxComponent>("Hall1/CashDesk1");
    auto check = [&] {
        queue.nextUpdate = 1e9;  // no spawn pass: only the signal may bring anybody
        // No frame runs between the dispatch and the count, so the listener has to add the
        // customer during Dispatch itself.
        engine->Signals().Get<PeopleQueueCheckSignal>().Dispatch(true);
        return desk.GetPeopleCount();
    };
    EXPECT_EQ(check(), 0) << "closed desk";
    desk.SetStatus(true);
    EXPECT_EQ(check(), 0) << "open desk that sells nothing";
    desk.ItemSellList() = {ItemType::RingJewelry};
    EXPECT_EQ(check(), 1) << "from an empty queue";
    EXPECT_EQ(check(), 2) << "from a queue of one";
    EXPECT_EQ(check(), 2) << "a queue of two is left alone";
    Frames(30);
    EXPECT_EQ(desk.GetPeopleCount(), 2);
}

TEST_F(PeopleQueueSystemTest, ALeaverWalksToTheFirstSpawnPointAndVanishesThere) {
    Launch();
    StandAside();
    PeopleQueueSystem& queue = System<PeopleQueueSystem>();
    queue.queueCapacity = 1;
    CashboxComponent& desk = At<CashboxComponent>("Hall1/CashDesk1");
    OpenDesk(desk, {ItemType::RingJewelry});
    ASSERT_TRUE(RunUntil(
        [&] {
            return desk.GetPeopleCount() == 1 &&
                   desk.PeopleList()[0]->PeopleStage == CustomerStage::Queued;
        },
        20));
    desk.ItemSellList().clear();  // no newcomers in the way
    // This copy of the shared pointer keeps the customer's data alive once both lists have let go
    // of it, so the loop below can go on reading Transform.
    const std::shared_ptr<PeopleData> leaver = desk.PeopleList()[0];
    desk.PeopleList().clear();
    desk.PeopleExitList().push_back(leaver);
    const float tolerance = leaver->Component->Agent()->stoppingDistance + queue.distanceOffset;
    glm::vec3 last = leaver->Transform->Position();
    ASSERT_TRUE(RunUntil(
        [&] {
            // Get returns null once the node is gone, so last ends up holding the position from
            // the final frame on which it was seen.
            if (const host::Node* node = leaver->Transform.Get()) {
                last = node->Position();
                return false;
            }
            return true;
        },
        30));
    EXPECT_LE(glm::distance(last, desk.SpawnList()[0]->Position()), tolerance + 0.01f);
    EXPECT_EQ(desk.GetPeopleExitCount(), 0);
}

// Queues far longer than the way out of the halls, at both desks: each line turns along the
// forecourt instead of running off the floor, the two turn apart rather than into each other, a
// desk takes no more customers than its line has spots, and every customer reaches its spot.
TEST_F(PeopleQueueSystemTest, LongQueuesTurnOnTheFloorAndEveryCustomerSettlesInOrder) {
    Launch();
    StandAside();
    engine->GetScene().FindByPath("Hall2/locationClose")->SetActive(false);
    engine->GetScene().FindByPath("Hall2/locationOpen")->SetActive(true);
    engine->Signals().Get<NavigationUpdateSignal>().Dispatch(true);
    PeopleQueueSystem& queue = System<PeopleQueueSystem>();
    queue.queueCapacity = 40;
    const std::vector<CashboxComponent*> desks = {
        &At<CashboxComponent>("Hall1/CashDesk1"),
        &At<CashboxComponent>("Hall2/locationOpen/CashDesk2")};
    for (CashboxComponent* desk : desks) {
        OpenDesk(*desk, {ItemType::RingJewelry});
    }
    // A frame runs with both desks open before Capacity is read, since the two lines share the
    // floor and one limits the other.
    Frames(1);
    std::vector<int> room;
    for (CashboxComponent* desk : desks) {
        room.push_back(queue.Capacity(*desk));
        EXPECT_GT(room.back(), 10) << desk->GetNode().Name() << "'s line should turn";
        EXPECT_LT(room.back(), queue.queueCapacity);
    }
    const auto settled = [&] {
        for (std::size_t d = 0; d < desks.size(); ++d) {
            CashboxComponent& desk = *desks[d];
            if (desk.GetPeopleCount() < room[d]) {
                return false;
            }
            for (std::size_t k = 0; k < desk.PeopleList().size(); ++k) {
                const PeopleData& person = *desk.PeopleList()[k];
                const host::NavAgent& agent = *person.Component->Agent();
                const float reach = agent.stoppingDistance + queue.distanceOffset;
                // Being near the spot is not enough: a customer passing through it still has a
                // path, so stage, path and distance must all agree.
                if (person.PeopleStage == CustomerStage::Arriving || agent.HasPath() ||
                    glm::distance(person.Transform->Position(), queue.Slot(desk, k)) > reach) {
                    return false;
                }
            }
        }
        return true;
    };
    ASSERT_TRUE(RunUntil(settled, 40)) << "some customer never reached its spot";
    RunFor(2);
    EXPECT_TRUE(settled()) << "the settled queues moved again";

    const host::NavMesh& floor = engine->Navigation().Mesh();
    std::vector<glm::vec3> spots;
    for (std::size_t d = 0; d < desks.size(); ++d) {
        EXPECT_EQ(desks[d]->GetPeopleCount(), room[d]) << "a customer came with no spot to go to";
        for (int k = 0; k < room[d]; ++k) {
            spots.push_back(queue.Slot(*desks[d], k));
            EXPECT_TRUE(floor.IsOnMesh(spots.back(), 0.2f)) << "a spot is off the floor";
        }
    }
    // The list holds the spots of both lines, so this compares pairs across the desks as well as
    // within one line, each pair once.
    for (std::size_t i = 0; i < spots.size(); ++i) {
        for (std::size_t j = i + 1; j < spots.size(); ++j) {
            EXPECT_GE(glm::distance(spots[i], spots[j]), queue.gapSize - 1e-3f)
                << "spots " << i << " and " << j << " crowd each other";
        }
    }
}

TEST_F(PeopleQueueSystemTest, WithNoGapBetweenSpotsTheLineIsNotLaidOnTheFloor) {
    Launch();
    PeopleQueueSystem& queue = System<PeopleQueueSystem>();
    CashboxComponent& desk = At<CashboxComponent>("Hall1/CashDesk1");
    for (const float gap : {0.0f, -1.5f}) {
        queue.gapSize = gap;
        queue.queueCapacity = 1000000;  // a line of spots no gap apart would never end
        Frames(2);
        EXPECT_EQ(queue.Capacity(desk), queue.queueCapacity) << "gap " << gap;
        // Spot 3 then follows the plain formula: at gap 0 it is the queue point itself, and at
        // -1.5 it lies 4.5 units in front of it.
        EXPECT_EQ(queue.Slot(desk, 3),
                  desk.QueuePoint()->Position() - desk.QueuePoint()->Forward() * (3 * gap))
            << "gap " << gap;
    }
}

}  // namespace
}  // namespace sales_test
