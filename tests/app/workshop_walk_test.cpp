/*
 * Loads the Workshop template into a test engine and runs it frame by frame to check that its
 * stations can be reached and that trigger volumes report properly. In the player tests a script
 * is ticked before each frame, StickDriver turns the joystick reading into body velocity, and
 * TriggerProbe records the trigger callbacks for the checks that follow. The last test leaves the
 * script out and sends navigation agents from the entrance to spread-out goals. Both kinds compare
 * positions with the solid boxes after each frame.
 */
#include <gtest/gtest.h>

#include <map>
#include <set>
#include <string>
#include <vector>

#include "host/app/script_player.h"
#include "host/input/joystick.h"
#include "host/navigation_scene/nav_agent.h"
#include "host/navigation_scene/navigation_module.h"
#include "host/physics/physics_world.h"
#include "host/physics_scene/physics_module.h"
#include "host/physics_scene/rigidbody.h"
#include "host/scene/scene_loader.h"
#include "support/test_engine.h"

namespace {

// Drives the player's body from the joystick the simplest way: face the stick, run at 6.
class StickDriver : public host::Component {
public:
    void FixedUpdate() override {
        auto* joystick = GetScene().FindComponent<host::Joystick>();
        auto* body = GetNode().GetComponent<host::Rigidbody>();
        if (joystick == nullptr || body == nullptr) {
            return;
        }
        const glm::vec2 stick = joystick->Reading();
        // A centred stick has no direction, and normalizing a zero vector would divide by zero, so
        // the body is stopped here instead.
        if (glm::length(stick) < 1e-5f) {
            body->SetVelocity(glm::vec3(0));
            return;
        }
        // Stick x maps to world x and stick y to world z. Normalizing makes the speed 6 however
        // far the stick is tilted: (0.3, 0.4) becomes (0.6, 0, 0.8) and a velocity of (3.6, 0,
        // 4.8).
        const glm::vec3 direction = glm::normalize(glm::vec3(stick.x, 0, stick.y));
        body->SetVelocity(direction * 6.0f);
        // By default quatLookAt turns the -Z axis towards its argument, so the negated direction
        // makes +Z face the way the body moves.
        body->MoveRotation(glm::quatLookAt(-direction, glm::vec3(0, 1, 0)));
    }
};

// Keeps what the player's trigger callbacks said, and checks the stay rhythm.
class TriggerProbe : public host::Component {
public:
    std::set<host::Node*> inside;
    // The step of the latest stay for each node inside. Exit erases the entry, so coming back
    // later does not count as a gap.
    std::map<host::Node*, std::int64_t> lastStay;
    std::vector<std::string> entered;
    std::vector<std::string> exited;
    // Counted rather than asserted in the callbacks; the player tests expect zero at the end.
    int stayFaults = 0;
    std::int64_t step = 0;

    void FixedUpdate() override { ++step; }
    void OnTriggerEnter(host::Node& other) override {
        inside.insert(&other);
        entered.push_back(other.Path());
    }
    void OnTriggerStay(host::Node& other) override {
        if (inside.count(&other) == 0) {
            ++stayFaults;  // stay without enter
        }
        // emplace inserts only when the node has no entry, so the first stay after an enter sets
        // the baseline unchecked. After a stay at step 7, one at step 8 is right, while a second
        // at 7 or a next one at 9 adds a fault.
        auto [at, fresh] = lastStay.emplace(&other, step);
        if (!fresh) {
            stayFaults += at->second != step - 1;  // once per physics step, none skipped
            at->second = step;
        }
    }
    void OnTriggerExit(host::Node& other) override {
        inside.erase(&other);
        lastStay.erase(&other);
        exited.push_back(other.Path());
    }
    // Climbs from each volume through its parents, so a volume on the station itself or at any
    // depth below it counts.
    bool InsideUnder(const host::Node& station) const {
        for (const host::Node* volume : inside) {
            for (const host::Node* up = volume; up != nullptr; up = up->Parent()) {
                if (up == &station) {
                    return true;
                }
            }
        }
        return false;
    }
};

// Undoes the box's yaw on the offset from its centre, then compares with the half extents. Height
// is ignored, so this tests the footprint only, and a point exactly on an edge is outside. With a
// half extent of 1 along x, a local x of 0.9 can be inside and 1.0 cannot. Callers check
// `shape.box` first.
bool InsideBox(const host::ColliderShape& shape, glm::vec3 point) {
    const glm::vec3 local =
        glm::inverse(glm::angleAxis(shape.yaw, glm::vec3(0, 1, 0))) * (point - shape.center);
    return std::abs(local.x) < shape.halfExtents.x && std::abs(local.z) < shape.halfExtents.z;
}

class WorkshopWalkTest : public ::testing::Test {
protected:
    void SetUp() override {
        engine = testing_support::MakeEngine("walk");
        host::SceneLoader::LoadJson(engine->GetScene(), engine->Templates(),
                                    host::Json::parse(R"({"nodes": [
            {"template": "Workshop"},
            {"name": "Joystick", "components": [{"class": "Joystick"}]}]})"),
                                    "walk-scene");
        player = engine->GetScene().FindByPath("Player");
        // A fatal failure in SetUp keeps the test body from running, so the tests use `player` and
        // `probe` without checking them.
        ASSERT_NE(player, nullptr);
        player->AddComponent<StickDriver>();
        probe = player->AddComponent<TriggerProbe>();
    }
    std::vector<glm::vec3> SolidBoxCorners() const;
    void WalkToEveryPoint(const std::vector<std::string>& stations);

    std::unique_ptr<host::Engine> engine;
    host::Node* player = nullptr;
    TriggerProbe* probe = nullptr;
    // Targets completed in the current test, added up over its WalkToEveryPoint calls; each test
    // gets a new fixture and starts at 0.
    int visited = 0;
};

// Walks to every point of each station a player is sent to, in turn, and checks the volume
// of each reported the player inside and that no step went through a solid collider.
void WorkshopWalkTest::WalkToEveryPoint(const std::vector<std::string>& stations) {
    const char* points[] = {"triggerPoint",        "unlockZone",      "triggerConveyorPoint",
                            "triggerJewelryPoint", "productionPoint", "moneyPoint"};
    for (const std::string& stationName : stations) {
        host::Node* station = engine->GetScene().FindByPath(stationName);
        ASSERT_NE(station, nullptr) << stationName;
        std::vector<std::string> targets;
        // Stations have different subsets of these children, and each one present becomes a walk
        // of its own.
        for (const char* point : points) {
            if (station->Find(point) != nullptr) {
                targets.push_back(stationName + "/" + point);
            }
        }
        if (targets.empty()) {
            targets.push_back(stationName);  // the start pack and the basket are their own spot
        }
        for (const std::string& target : targets) {
            SCOPED_TRACE(target);
            // The wait keeps the player on the spot for 0.2 seconds, giving the trigger callbacks
            // time to arrive before the check.
            auto script = host::ScriptPlayer::FromJson(
                "[{\"walkTo\": \"" + target + "\"}, {\"wait\": 0.2}]", "walk");
            const double started = engine->Time().frameTime;
            while (!script.Finished()) {
                script.Tick(*engine);
                engine->Frame();
                for (const auto& shape : engine->Physics().World().Shapes()) {
                    // Sensors and disabled colliders may be walked through, and InsideBox
                    // understands boxes only.
                    if (shape.box && !shape.sensor && shape.enabled) {
                        ASSERT_FALSE(InsideBox(shape, player->Position()))
                            << "the player stands inside a solid collider at "
                            << player->Position().x << ", " << player->Position().z;
                    }
                }
            }
            // The streamed message is evaluated only on failure, so front() is not called on the
            // error list of a script that went well.
            ASSERT_FALSE(script.Failed()) << script.Errors().front();
            EXPECT_LT(engine->Time().frameTime - started, 60.0);
            // An unlock zone must report for itself; for other points, any volume under the
            // station will do.
            const host::Node* volumeOwner = target.find("unlockZone") != std::string::npos
                                                ? engine->GetScene().FindByPath(target)
                                                : station;
            EXPECT_TRUE(probe->InsideUnder(*volumeOwner))
                << "no volume of " << volumeOwner->Path() << " reported the player inside";
            ++visited;
        }
    }
}

TEST_F(WorkshopWalkTest, ThePlayerReachesEveryStationOfHallOneAndItsVolumesReport) {
    WalkToEveryPoint({"CashDesk1", "RingTable", "EarringsTable", "StoneSource", "GoldSource",
                      "SilverSource", "StartPack", "Basket"});
    // A station yields at least one target, itself if need be, so eight stations give at least
    // eight visits unless a walk is cut short.
    EXPECT_GE(visited, 8);
    EXPECT_EQ(probe->stayFaults, 0);
    // With no callbacks at all stayFaults would also be 0, so these two checks show that there was
    // something to count.
    EXPECT_FALSE(probe->entered.empty());
    EXPECT_FALSE(probe->exited.empty());
}

// Closed, the hall's cover keeps the player out however hard the stick pushes; once the cover
// is gone (as the opening leaves it) every station of hall 2 can be walked to from hall 1.
TEST_F(WorkshopWalkTest, HallTwoIsShutWhileClosedAndEveryStationOfItCanBeReachedOnceOpen) {
    host::Node* location = engine->GetScene().FindByPath("Hall2/locationClose/zone");
    ASSERT_NE(location, nullptr);
    // The first script walks onto the closed zone, the second pushes towards -x. At speed 6, two
    // seconds would carry the player 12 units if nothing stopped it.
    for (const char* steps :
         {R"([{"walkTo": "Hall2/locationClose/zone"}])", R"([{"stick": [-1, 0], "seconds": 2}])"}) {
        auto script = host::ScriptPlayer::FromJson(steps, "push");
        while (!script.Finished()) {
            script.Tick(*engine);
            engine->Frame();
        }
        ASSERT_FALSE(script.Failed()) << script.Errors().front();
        // The push may carry the player off the zone, so being beyond x = -7 also passes; the
        // check after the loop sets the far bound at -8.
        EXPECT_TRUE(probe->InsideUnder(*location) || player->Position().x < -7)
            << "neither on the zone nor at the doorway";
    }
    EXPECT_GT(player->Position().x, -8.0f) << "the player got past the closed doorway";

    engine->GetScene().FindByPath("Hall2/locationClose")->SetActive(false);
    engine->GetScene().FindByPath("Hall2/locationOpen")->SetActive(true);
    // The walk begins where the push left the player, and ending at CashDesk1 makes it come back
    // through the doorway too.
    WalkToEveryPoint({"CashDesk2", "DiamondSource", "StoneSource2", "GoldSource2", "SilverSource2",
                      "RingTable2", "EarringsTable2", "NecklaceTable", "CrownTable", "CashDesk1"});
    // The two push scripts do not add to `visited`, so the ten stations must average two targets
    // each.
    EXPECT_GE(visited, 10 * 2) << visited;
    EXPECT_EQ(probe->stayFaults, 0);
}

TEST_F(WorkshopWalkTest, ThirtyAgentsFromTheEntranceAllArriveAndNoneStandsInAnObstacle) {
    ASSERT_TRUE(engine->Navigation().Rebuild());
    host::Node* entrance = engine->GetScene().FindByPath("CashDesk1/spawnPoints/0");
    ASSERT_NE(entrance, nullptr);
    // Points spread over hall 1: every walkable spot of a coarse grid, thinned to thirty.
    // (The doorway to the closed hall is walkable mesh behind a solid cover: not a spot.)
    const auto shapes = engine->Physics().World().Shapes();
    const auto blocked = [&](glm::vec3 point) {
        for (const auto& shape : shapes) {
            if (shape.box && !shape.sensor && shape.enabled && InsideBox(shape, point)) {
                return true;
            }
        }
        return false;
    };
    std::vector<glm::vec3> spots;
    // Both axes have seven values (x from -8 to 7, z from -12 to 3), so at most 49 candidates are
    // tried, lowest x first, until thirty are kept.
    for (float x = -8; x <= 8 && spots.size() < 30; x += 2.5f) {
        for (float z = -12; z <= 4 && spots.size() < 30; z += 2.5f) {
            std::vector<glm::vec3> path;
            // A path's last point has to lie within 0.2 of the grid point, and it is that last
            // point, not the grid point, that becomes the goal.
            if (engine->Navigation().FindPath(entrance->Position(), glm::vec3(x, 0, z), &path) &&
                !path.empty() && glm::distance(path.back(), glm::vec3(x, 0, z)) < 0.2f &&
                !blocked(path.back())) {
                spots.push_back(path.back());
            }
        }
    }
    ASSERT_GE(spots.size(), 20u);
    // They come in one after another, as customers do, a third of a second apart.
    std::vector<host::NavAgent*> agents;
    // The frames make 75 seconds at 60 a second. With thirty spots the last walker enters at frame
    // 29 * 20 = 580, which leaves it about 65 seconds to arrive.
    for (int frame = 0; frame < 60 * 75; ++frame) {
        if (frame % 20 == 0 && agents.size() < spots.size()) {
            // Taken before the push_back, so agents[i] always belongs to spots[i]; the arrival
            // check at the end relies on this pairing.
            const std::size_t i = agents.size();
            host::Node& node = engine->GetScene().CreateNode("walker" + std::to_string(i));
            node.SetPosition(entrance->Position());
            auto* agent = node.AddComponent<host::NavAgent>();
            agent->stoppingDistance = 0.3f;
            agent->SetDestination(spots[i]);
            agents.push_back(agent);
        }
        engine->Frame();
        for (const auto* agent : agents) {
            for (const auto& shape : engine->Physics().World().Shapes()) {
                if (shape.box && !shape.sensor && shape.enabled) {
                    ASSERT_FALSE(InsideBox(shape, agent->GetNode().Position()))
                        << agent->GetNode().Name() << " at " << agent->GetNode().Position().x << ","
                        << agent->GetNode().Position().z << " in a box at " << shape.center.x << ","
                        << shape.center.z << " half " << shape.halfExtents.x << ","
                        << shape.halfExtents.z << " frame " << frame;
                }
            }
        }
    }
    for (std::size_t i = 0; i < agents.size(); ++i) {
        const glm::vec3 at = agents[i]->GetNode().Position();
        // Measured on the ground plane once all frames have run, so a walker pushed off its spot
        // after arriving fails too. The stopping distance of 0.3 plus 0.15 of slack lets 0.4 pass
        // and 0.5 fail.
        EXPECT_LT(glm::distance(glm::vec2(at.x, at.z), glm::vec2(spots[i].x, spots[i].z)),
                  0.3f + 0.15f)
            << "walker " << i << " at " << at.x << "," << at.z << " for " << spots[i].x << ","
            << spots[i].z << " path " << agents[i]->HasPath() << " remaining "
            << agents[i]->RemainingDistance();
    }
}

}  // namespace
