#include "game/world/station_ghost.h"

#include <gtest/gtest.h>

#include <string>

#include "host/physics_scene/collider.h"
#include "host/view/visual.h"
#include "support/workshop_fixture.h"

namespace world_test {
namespace {

using StationGhostTest = testing_support::WorkshopTest;

const char* const kBoughtTable =
    R"({"gameLaunch":true,"tutorial":7,"startPack":50,"openObjectNumber":2,)"
    R"("resources":[{"Type":0,"Amount":0}],)"
    R"("buildings":[{"Name":"CashDesk1","Price":0},{"Name":"RingTable","Price":0}]})";

bool Drawn(const host::Node& node) {
    const host::Visual* visual = node.GetComponent<host::Visual>();
    return visual != nullptr && visual->IsActiveAndEnabled();
}

// An unbought table stands as an outline of itself and of its conveyor, whose belt does not
// run; bought, it is itself again and its conveyor still has its collider. Hall 2's floor and
// walls wear colours of their own.
TEST_F(StationGhostTest, UnboughtStationsAreOutlinesAndHallTwoHasItsOwnLook) {
    Store(kBoughtTable);
    Launch();
    for (const char* table : {"Hall1/RingTable", "Hall1/EarringsTable"}) {
        SCOPED_TRACE(table);
        const bool bought = std::string(table) == "Hall1/RingTable";
        const std::string path = table;
        EXPECT_EQ(At<StationGhost>(path).Ghosted(), !bought);
        EXPECT_EQ(Drawn(Node(path + "/Conveyor")), bought);
        EXPECT_EQ(Drawn(Node(path + "/Conveyor/belt")), bought);
        const host::Node* outline = Find(path + "/ConveyorGhost");
        ASSERT_NE(outline, nullptr);
        EXPECT_EQ(outline->ActiveInHierarchy(), !bought);
        EXPECT_EQ(outline->GetComponent<host::Visual>()->mesh, "GhostBox");
        // The outline stands where the conveyor does, as long as it is.
        EXPECT_NEAR(outline->Position().x, Node(path + "/Conveyor").Position().x, 0.2f);
        EXPECT_NEAR(outline->LossyScale().z, 2.4f, 0.05f);
        EXPECT_EQ(Find(path + "/visualZoneGhost")->ActiveInHierarchy(), !bought);
        EXPECT_NE(Node(path + "/Conveyor").GetComponent<host::Collider>(), nullptr);
    }
    EXPECT_TRUE(At<StationGhost>("Hall1/CashDesk1").Ghosted() == false);
    EXPECT_TRUE(At<StationGhost>("Hall1/StoneSource").Ghosted());

    const glm::vec4 hallOne = At<host::Visual>("Hall1/walls/north0").tint;
    const glm::vec4 hallTwo = At<host::Visual>("Hall2/walls/north0").tint;
    EXPECT_EQ(At<host::Visual>("Hall2/walls/north0").mesh, "Wall");
    EXPECT_GT(glm::distance(hallOne, hallTwo), 0.2f);
    EXPECT_GT(glm::distance(At<host::Visual>("Hall1/floor/base").tint,
                            At<host::Visual>("Hall2/locationOpen/floor/base").tint),
              0.2f);
}

}  // namespace
}  // namespace world_test
