#include "game/sales/queue_spots.h"

#include <gtest/gtest.h>

#include <limits>

namespace sales_test {
namespace {

// An open rectangle of floor: any spot on it is walked to in a straight line.
QueueSpots::Walk Floor(float x0, float x1, float z0, float z1) {
    return [=](glm::vec3 from, glm::vec3 to) {
        const bool on = to.x >= x0 && to.x <= x1 && to.z >= z0 && to.z <= z1;
        return on ? glm::distance(from, to) : std::numeric_limits<float>::infinity();
    };
}

const QueueSpots::Front kFront{{0, 0, 0}, {0, 0, 1}};  // the queue runs towards -z

TEST(QueueSpotsTest, ALineWithRoomRunsStraightBackOneGapPerCustomer) {
    const auto lines = QueueSpots::Lay({kFront}, 1.5f, 5, Floor(-5, 5, -20, 1));
    ASSERT_EQ(lines.size(), 1u);
    ASSERT_EQ(lines[0].spots.size(), 5u);
    for (std::size_t k = 0; k < 5; ++k) {
        // exactly the straight line, so a queue that fits stands where it always stood
        EXPECT_EQ(lines[0].Spot(k),
                  kFront.position - kFront.forward * (static_cast<float>(k) * 1.5f))
            << k;
    }
}

TEST(QueueSpotsTest, ALineStoppedByTheEdgeTurnsOneSpotShortToTheSideWithMoreRoom) {
    // Straight back it would reach z = -6 and then leave the floor at -7.5; the side at +x has
    // room for six, the side at -x for one.
    const std::vector<glm::vec3> expected = {
        {0, 0, 0},     {0, 0, -1.5f},    {0, 0, -3},    {0, 0, -4.5f},    {1.5f, 0, -4.5f},
        {3, 0, -4.5f}, {4.5f, 0, -4.5f}, {6, 0, -4.5f}, {7.5f, 0, -4.5f}, {9, 0, -4.5f},
    };
    struct Case {
        int count;
        std::size_t laid;
    };
    for (const Case& c : {Case{7, 7}, Case{10, 10}, Case{30, 10}}) {
        const auto lines = QueueSpots::Lay({kFront}, 1.5f, c.count, Floor(-2, 10, -6.1f, 1));
        ASSERT_EQ(lines[0].spots.size(), c.laid) << "count " << c.count;
        for (std::size_t k = 0; k < c.laid; ++k) {
            EXPECT_NEAR(glm::distance(lines[0].spots[k], expected[k]), 0, 1e-4f)
                << "count " << c.count << ", spot " << k;
        }
    }
}

TEST(QueueSpotsTest, LinesSharingAFloorKeepAGapFromEachOtherAndBothGetRoom) {
    const QueueSpots::Front other{{4.5f, 0, 0}, {0, 0, 1}};
    const auto walk = Floor(-8, 12, -4.6f, 1);
    const auto lines = QueueSpots::Lay({kFront, other}, 1.5f, 40, walk);
    ASSERT_EQ(lines.size(), 2u);
    std::vector<glm::vec3> all;
    for (const QueueSpots::Line& line : lines) {
        EXPECT_GE(line.spots.size(), 5u) << "each line keeps its straight part and turns";
        EXPECT_LT(line.spots.size(), 40u) << "the floor is full before forty";
        all.insert(all.end(), line.spots.begin(), line.spots.end());
    }
    for (std::size_t i = 0; i < all.size(); ++i) {
        EXPECT_TRUE(std::isfinite(walk(all[i], all[i]))) << "spot " << i << " is off the floor";
        for (std::size_t j = i + 1; j < all.size(); ++j) {
            EXPECT_GE(glm::distance(all[i], all[j]), 1.5f - 1e-3f) << i << " and " << j;
        }
    }
}

TEST(QueueSpotsTest, OfTwoLinesThatCouldTurnTowardsEachOtherOneTurnsAway) {
    // Stopped at z = -4.5, the line at x = 0 has four spots of floor on its far side and all
    // the floor up to the other line on the near side; only the near side's half is its own,
    // three spots, so it turns away and the line at x = 12 has the floor between them.
    const QueueSpots::Front other{{12, 0, 0}, {0, 0, 1}};
    const auto lines = QueueSpots::Lay({kFront, other}, 1.5f, 40, Floor(-6, 13, -4.6f, 1));
    ASSERT_EQ(lines[0].spots.size(), 3u + 4u);
    ASSERT_EQ(lines[1].spots.size(), 3u + 7u);
    EXPECT_NEAR(lines[0].spots.back().x, -6, 1e-4f);
    EXPECT_NEAR(lines[1].spots.back().x, 1.5f, 1e-4f);
}

TEST(QueueSpotsTest, AFrontWithNoFloorBehindItHoldsOneCustomer) {
    const auto lines = QueueSpots::Lay({kFront}, 1.5f, 5, Floor(-0.5f, 0.5f, -0.5f, 0.5f));
    ASSERT_EQ(lines[0].spots.size(), 1u);
    EXPECT_EQ(lines[0].Spot(0), kFront.position);
}

}  // namespace
}  // namespace sales_test
