/*
 * Loads the Workshop template without running frames and checks its nodes, tags, colliders and
 * distances against tables of expected names. Colliders and walkable surfaces are flattened into
 * floor boxes, which feed direct distance and overlap checks as well as a flood-filled grid that
 * tells where the player can walk, with Hall 2 open or closed. The navigation mesh is then asked
 * the same about customers and assistants. The layout tests share one loaded level and so must
 * leave its nodes as they are, while the template tests build a new engine each time.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <deque>
#include <glm/glm.hpp>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "game/look/character_pose.h"
#include "game/look/character_visual.h"
#include "host/animation/animator.h"
#include "host/navigation/nav_mesh.h"
#include "host/navigation_scene/nav_agent.h"
#include "host/navigation_scene/navigation_module.h"
#include "host/navigation_scene/walkable_surface.h"
#include "host/physics_scene/collider.h"
#include "host/physics_scene/rigidbody.h"
#include "host/scene/scene.h"
#include "host/scene/scene_loader.h"
#include "host/view/camera.h"
#include "host/view/visual.h"
#include "support/test_engine.h"

// The workshop level is data that scripts, the tutorial and the navigation rely on by name and
// by geometry: these tests load it as the game does and hold it to the layout rules.

namespace {

// Used both as scene paths, to which tests append children such as /triggerPoint, and as bare node
// names that must be unique in the scene.
const std::vector<std::string> sources = {"StoneSource",   "GoldSource",   "SilverSource",
                                          "DiamondSource", "StoneSource2", "GoldSource2",
                                          "SilverSource2"};
const std::vector<std::string> desks = {"CashDesk1", "CashDesk2"};

// The kinds are matched by name with the children of places, Conveyor/places and labels, and their
// number fixes how many children each group has.
struct Recipe {
    std::string table;
    std::vector<std::string> rawKinds;  // one slot each, in recipe order
};
const std::vector<Recipe> recipes = {
    {"RingTable", {"Gold", "Stone"}},         {"EarringsTable", {"Silver", "Stone"}},
    {"RingTable2", {"Gold", "Diamond"}},      {"EarringsTable2", {"Silver", "Diamond"}},
    {"NecklaceTable", {"Silver", "Diamond"}}, {"CrownTable", {"Gold", "Diamond", "Stone"}},
};

std::vector<std::string> Tables() {
    std::vector<std::string> out;
    for (const Recipe& recipe : recipes) {
        out.push_back(recipe.table);
    }
    return out;
}

// Has to equal the radius of the Player template's collider, which the last test compares. The
// walk grid keeps cell centres this far from solids.
constexpr float playerRadius = 0.4f;
// More than playerRadius by enough to cover the grid's coarseness. A point lies at most 0.071 from
// the centre of its 0.1 cell, so a spot with 0.5 of free floor has a centre with at least 0.429,
// and that cell isn't blocked.
constexpr float clearance = 0.5f;  // from any solid, for every spot someone walks to
constexpr float queueGap = 1.5f;   // the customer queue's default slot spacing
constexpr int queueSlots = 5;      // its default capacity

// Heading on the floor, ignoring pitch: 0 when facing +z and a quarter turn when facing +x, as
// atan2(1, 0) gives.
float YawOf(const host::Node& node) {
    const glm::vec3 forward = node.Forward();
    return std::atan2(forward.x, forward.z);
}

// Drops the height. From here on the y of a floor vector is the world's z.
glm::vec2 Flat(glm::vec3 v) {
    return {v.x, v.z};
}

// Turns a vector from a node's own axes to the world's, with the same sense as YawOf: (0, 1)
// becomes (sin, cos), so a quarter turn sends +z to +x. A negated yaw undoes it.
glm::vec2 Rotate(float yaw, glm::vec2 v) {
    return {v.x * std::cos(yaw) + v.y * std::sin(yaw), -v.x * std::sin(yaw) + v.y * std::cos(yaw)};
}

// Starts at the parent, so a node isn't under itself: asking whether locationOpen is under
// "locationOpen" gives false. The match is by name at any depth.
bool IsUnder(const host::Node& node, const std::string& ancestorName) {
    for (const host::Node* at = node.Parent(); at != nullptr; at = at->Parent()) {
        if (at->Name() == ancestorName) {
            return true;
        }
    }
    return false;
}

// A box collider or walkable surface as it lies on the floor plane, the way physics and
// navigation see it.
struct FloorBox {
    // Borrowed from the scene and used for tags and messages, so a box mustn't outlive the engine
    // that owns the node.
    const host::Node* node = nullptr;
    glm::vec2 center{0};
    // Half the size along the box's own axes, with the node's scale already applied but not its
    // yaw.
    glm::vec2 half{0};
    float yaw = 0;

    // Moves the point into the box's own axes, where the tests below need no angles.
    glm::vec2 Local(glm::vec2 p) const { return Rotate(-yaw, p - center); }
    // A positive margin pulls in each side, and a point on the edge counts as inside. With a half
    // width of 1 and a margin of 0.2, a local x of 0.8 is in and 0.85 is out.
    bool Contains(glm::vec2 p, float margin = 0) const {
        const glm::vec2 local = glm::abs(Local(p));
        return local.x <= half.x - margin && local.y <= half.y - margin;
    }
    // Zero inside the box or on its edge. Outside, the excess on each axis is combined, so a half
    // size of (1, 1) and a local point (4, 5) give the length of (3, 4), which is 5.
    float Distance(glm::vec2 p) const {
        return glm::length(glm::max(glm::abs(Local(p)) - half, glm::vec2(0)));
    }
    // Extent along the world axes (boxes here turn in quarter turns only).
    glm::vec2 Reach() const {
        // Two neighbouring corners are enough, since the opposite ones differ just in sign. A half
        // size of (2, 1) turned by a quarter gives (1, 2).
        const glm::vec2 a = glm::abs(Rotate(yaw, half));
        const glm::vec2 b = glm::abs(Rotate(yaw, glm::vec2(half.x, -half.y)));
        return glm::max(a, b);
    }
    bool Overlaps(const FloorBox& other) const {
        // Negative on both axes means shared floor. Boxes that merely touch have a gap of 0, as
        // with centres 2 apart and a reach of 1 each, and the small tolerance keeps rounding from
        // turning that into an overlap.
        const glm::vec2 gap = glm::abs(center - other.center) - Reach() - other.Reach();
        return gap.x < -1e-3f && gap.y < -1e-3f;
    }
};

FloorBox BoxOf(const host::BoxCollider& box) {
    const host::Node& node = box.GetNode();
    FloorBox out;
    out.node = &node;
    // The collider's centre is an offset in the node's space, so it has to go through the full
    // transform. The node's position alone would misplace an off-centre box.
    out.center = Flat(node.TransformPoint(box.center));
    // The absolute value keeps the extents positive on a mirrored node, whose scale is negative. A
    // negative half size would contain nothing.
    out.half = Flat(box.size * glm::abs(node.LossyScale())) * 0.5f;
    out.yaw = YawOf(node);
    return out;
}

FloorBox SurfaceOf(const host::WalkableSurface& surface) {
    const host::Node& node = surface.GetNode();
    const glm::vec3 scale = glm::abs(node.LossyScale());
    FloorBox out;
    out.node = &node;
    out.center = Flat(node.Position());
    // The surface's size is already two-dimensional, with its second value along z, so it is
    // paired with the x and z scale and not the height's.
    out.half = surface.size * glm::vec2(scale.x, scale.z) * 0.5f;
    out.yaw = YawOf(node);
    return out;
}

// Floor cells a player's circle fits on, flood-filled from a start point. Cells off every
// walkable surface are not excluded, so a reached cell off the floor is a hole in the walls.
class WalkGrid {
public:
    // Needs at least one surface, because the surfaces alone set the grid's bounds. Both layers
    // must be marked before Fill runs, as it reads blocked and doesn't look at solids itself.
    WalkGrid(const std::vector<FloorBox>& surfaces, const std::vector<FloorBox>& solids,
             glm::vec2 start) {
        // The bounds start inside out, so the first surface replaces both ends.
        low = glm::vec2(1e9f);
        glm::vec2 high(-1e9f);
        for (const FloorBox& surface : surfaces) {
            low = glm::min(low, surface.center - surface.Reach());
            high = glm::max(high, surface.center + surface.Reach());
        }
        // Adds a band of cells around the floor. Without it, a player leaving over the outer edge
        // would also leave the grid, and Leaks would have nothing to count.
        low -= glm::vec2(margin);
        high += glm::vec2(margin);
        // Rounded up so that a partial last cell is still covered. A floor 10 wide becomes 14 with
        // both margins, which is about 140 columns.
        columns = static_cast<int>(std::ceil((high.x - low.x) / cell));
        rows = static_cast<int>(std::ceil((high.y - low.y) / cell));
        // The three layers share one row-major index, row * columns + column.
        onFloor.assign(static_cast<std::size_t>(columns * rows), 0);
        blocked.assign(onFloor.size(), 0);
        reached.assign(onFloor.size(), 0);
        for (const FloorBox& surface : surfaces) {
            Mark(surface, 0, onFloor, [&](glm::vec2 p) { return surface.Contains(p); });
        }
        for (const FloorBox& solid : solids) {
            // Growing the solids by the player's radius lets the fill treat the player as a point.
            // The comparison is strict, so a circle that exactly touches a wall still fits.
            Mark(solid, playerRadius, blocked,
                 [&](glm::vec2 p) { return solid.Distance(p) < playerRadius; });
        }
        Fill(start);
    }

    // Answers for the whole cell the point falls in. A point outside the grid counts as not
    // reached.
    bool Reached(glm::vec2 p) const {
        const int index = IndexOf(p);
        return index >= 0 && reached[static_cast<std::size_t>(index)] != 0;
    }
    // Reached cells that are on no walkable surface: where the player could walk off the floor.
    int Leaks() const {
        int count = 0;
        for (std::size_t i = 0; i < reached.size(); ++i) {
            count += reached[i] != 0 && onFloor[i] == 0 ? 1 : 0;
        }
        return count;
    }

private:
    // A gap between two parallel walls has to leave a strip for the player's centre. At 0.9 wide
    // that strip is 0.1, one cell; a narrower one can fall between cell centres and read as
    // closed.
    static constexpr float cell = 0.1f;
    static constexpr float margin = 2.0f;

    // The half moves from the cell's corner to its middle: the first column spans 0 to 0.1 from
    // low and is tested at 0.05.
    glm::vec2 CellCenter(int column, int row) const {
        return low + glm::vec2((static_cast<float>(column) + 0.5f) * cell,
                               (static_cast<float>(row) + 0.5f) * cell);
    }
    int IndexOf(glm::vec2 p) const {
        // Needs floor and not a plain cast, which rounds towards zero. A point 0.05 left of the
        // grid gives -0.5, which floor makes -1 and so rejects, while a cast would put it in
        // column 0.
        const int column = static_cast<int>(std::floor((p.x - low.x) / cell));
        const int row = static_cast<int>(std::floor((p.y - low.y) / cell));
        if (column < 0 || row < 0 || column >= columns || row >= rows) {
            return -1;
        }
        return row * columns + column;
    }
    // Sets a layer's cells where the test accepts the cell centre. It visits just the rectangle
    // around the box, so the test decides the exact shape and this range only has to be large
    // enough. Cells are set and never cleared, so overlapping boxes add up.
    template <class Test>
    void Mark(const FloorBox& box, float grow, std::vector<char>& layer, Test test) {
        // One cell more than the box and its growth need, so that rounding to whole cells can't
        // drop a row or column at the edge.
        const glm::vec2 reach = box.Reach() + glm::vec2(grow + cell);
        const glm::vec2 from = box.center - reach - low;
        const glm::vec2 to = box.center + reach - low;
        for (int row = std::max(0, static_cast<int>(from.y / cell));
             row < std::min(rows, static_cast<int>(to.y / cell) + 1); ++row) {
            for (int column = std::max(0, static_cast<int>(from.x / cell));
                 column < std::min(columns, static_cast<int>(to.x / cell) + 1); ++column) {
                if (test(CellCenter(column, row))) {
                    layer[static_cast<std::size_t>(row * columns + column)] = 1;
                }
            }
        }
    }
    // Breadth-first over free cells, starting where the player stands.
    void Fill(glm::vec2 start) {
        const int first = IndexOf(start);
        // A start off the grid or inside a grown solid leaves the fill empty. Leaks is then 0 as
        // well, so a test that checks for leaks must also check that some spot is reached.
        if (first < 0 || blocked[static_cast<std::size_t>(first)] != 0) {
            return;
        }
        std::deque<int> open{first};
        reached[static_cast<std::size_t>(first)] = 1;
        while (!open.empty()) {
            const int at = open.front();
            open.pop_front();
            // Undoes the row-major index: with 140 columns, 1407 is column 7 of row 10.
            const int column = at % columns;
            const int row = at / columns;
            // Straight steps only. A diagonal one could slip between two blocked cells that touch
            // at a corner.
            const int steps[4][2] = {{1, 0}, {-1, 0}, {0, 1}, {0, -1}};
            for (const auto& step : steps) {
                const int c = column + step[0];
                const int r = row + step[1];
                // Checked on column and row before they are combined, since column -1 would
                // otherwise become the last cell of the row before.
                if (c < 0 || r < 0 || c >= columns || r >= rows) {
                    continue;
                }
                const auto next = static_cast<std::size_t>(r * columns + c);
                if (blocked[next] == 0 && reached[next] == 0) {
                    // Marked when queued and not when taken out, so a cell reached from several
                    // neighbours enters the queue once.
                    reached[next] = 1;
                    open.push_back(static_cast<int>(next));
                }
            }
        }
    }

    glm::vec2 low{0};
    int columns = 0;
    int rows = 0;
    std::vector<char> onFloor;
    std::vector<char> blocked;
    std::vector<char> reached;
};

// A spot the player is sent to, and the volume (tagged for one system) it stands for.
struct SentTo {
    // Point and volume are often the same node, as with an unlockZone, whose own position must
    // then lie inside its own trigger.
    std::string point;
    std::string volume;
    std::string tag;
};

// The list behind the volume, clearance and reachability tests, so a new kind of spot added here
// is covered by them all. Each of the 7 sources gives 2 entries, each of the 6 tables 6 and each
// of the 2 desks 4, which with the 4 single ones makes 62.
std::vector<SentTo> SentToPoints() {
    std::vector<SentTo> out;
    for (const std::string& source : sources) {
        out.push_back({source + "/triggerPoint", source, "Place"});
        out.push_back({source + "/unlockZone", source + "/unlockZone", "UnlockZone"});
    }
    for (const std::string& table : Tables()) {
        out.push_back({table + "/triggerConveyorPoint", table + "/Conveyor", "Conveyor"});
        out.push_back({table + "/triggerJewelryPoint", table + "/jewelryZone", "Jewelry"});
        out.push_back({table + "/productionPoint", table, "Table"});
        out.push_back({table + "/unlockZone", table + "/unlockZone", "UnlockZone"});
        for (const char* post : {"/Loader/hireSpot", "/Assembler/hireSpot"}) {
            out.push_back({table + post, table + post, "HireSpot"});
        }
    }
    for (const std::string& desk : desks) {
        out.push_back({desk + "/triggerPoint", desk, "Cashbox"});
        out.push_back({desk + "/moneyPoint", desk + "/moneyZone", "Money"});
        out.push_back({desk + "/unlockZone", desk + "/unlockZone", "UnlockZone"});
        out.push_back({desk + "/Seller/hireSpot", desk + "/Seller/hireSpot", "HireSpot"});
    }
    out.push_back({"StoneSource/UpgradeSpot", "StoneSource/UpgradeSpot", "UpgradeSpot"});
    out.push_back({"StartPack", "StartPack", "Pack"});
    out.push_back({"Basket", "Basket", "Basket"});
    out.push_back({"Hall2/locationClose/zone", "Hall2/locationClose/zone", "LocationZone"});
    return out;
}

class WorkshopLayoutTest : public ::testing::Test {
protected:
    // Loads the level once for the whole suite. A test that moved or removed a node would change
    // what the later ones see.
    static void SetUpTestSuite() {
        engine = testing_support::MakeEngine("level");
        root = &host::SceneLoader::Instantiate(engine->GetScene(), engine->Templates(),
                                               *engine->Templates().Get("Workshop"), nullptr);
    }
    static void TearDownTestSuite() {
        // The engine owns the node that root points to, so the pointer is cleared before the
        // engine goes.
        root = nullptr;
        engine.reset();
    }

    // Null when nothing lies at the path. The true makes it find inactive nodes too, which the
    // stations of Hall 2 need because locationOpen starts inactive.
    static host::Node* Find(const std::string& path) {
        return engine->GetScene().FindByPath(path, true);
    }
    // Dereferences the result of Find, so the path has to exist.
    static glm::vec2 FloorAt(const std::string& path) { return Flat(Find(path)->Position()); }

    // Solid boxes as the player meets them. Passing false leaves out those below locationClose,
    // which gives the layout once Hall 2 is open; triggers block no one and are skipped in both
    // cases.
    static std::vector<FloorBox> Solids(bool withCover) {
        std::vector<FloorBox> out;
        for (const host::BoxCollider* box :
             root->GetComponentsInChildren<host::BoxCollider>(true)) {
            if (!box->isTrigger && (withCover || !IsUnder(box->GetNode(), "locationClose"))) {
                out.push_back(BoxOf(*box));
            }
        }
        return out;
    }
    static std::vector<FloorBox> Triggers() {
        std::vector<FloorBox> out;
        for (const host::BoxCollider* box :
             root->GetComponentsInChildren<host::BoxCollider>(true)) {
            if (box->isTrigger) {
                out.push_back(BoxOf(*box));
            }
        }
        return out;
    }
    static std::vector<FloorBox> Surfaces() {
        std::vector<FloorBox> out;
        for (const auto* surface : root->GetComponentsInChildren<host::WalkableSurface>(true)) {
            out.push_back(SurfaceOf(*surface));
        }
        return out;
    }

    // Spots that customers and assistants walk to: they need the same free floor.
    static std::vector<std::string> AgentPoints() {
        // Five spots for each desk, three for each table and one for each source: 10 + 18 + 7 = 35
        // paths.
        std::vector<std::string> out;
        for (const std::string& desk : desks) {
            for (const char* point : {"/spawnPoints/0", "/spawnPoints/1", "/spawnPoints/2",
                                      "/queuePoint", "/Seller/actionPoints/0"}) {
                out.push_back(desk + point);
            }
        }
        for (const std::string& table : Tables()) {
            for (const char* point :
                 {"/assistantPoint", "/Loader/actionPoints/0", "/Assembler/actionPoints/0"}) {
                out.push_back(table + point);
            }
        }
        for (const std::string& source : sources) {
            out.push_back(source + "/assistantPoint");
        }
        return out;
    }
    // Where the queue of a desk stands: back from the queue point, against its forward.
    static std::vector<glm::vec2> QueueSlots(const std::string& desk) {
        // Slot 0 is the queue point itself. With a spacing of 1.5, slot 4 stands 6 units behind
        // it, so the floor there must be free that far back.
        const host::Node* queue = Find(desk + "/queuePoint");
        std::vector<glm::vec2> out;
        for (int slot = 0; slot < queueSlots; ++slot) {
            out.push_back(
                Flat(queue->Position() - queue->Forward() * (queueGap * static_cast<float>(slot))));
        }
        return out;
    }

    static std::unique_ptr<host::Engine> engine;
    static host::Node* root;
};

std::unique_ptr<host::Engine> WorkshopLayoutTest::engine;
host::Node* WorkshopLayoutTest::root = nullptr;

TEST_F(WorkshopLayoutTest, EveryNamedNodeExists) {
    std::vector<std::string> paths = {
        // the level's frame
        "Workshop/MainCamera", "Workshop/Player", "Hall1", "Hall2", "Hall2/locationClose",
        "Hall2/locationClose/zone", "Hall2/locationOpen",
        // single stations and the player's points
        "StartPack/moneyPoints/0", "StartPack/moneyPoints/7", "Basket/dropPoint",
        "StoneSource/UpgradeSpot", "Player/anchorPoint", "Player/progressPoint",
        "Player/productionPoint", "Player/stackPoint"};
    for (const std::string& source : sources) {
        for (const char* child : {"spawnPoint", "assistantPoint", "lockPoint", "triggerPoint",
                                  "visualZone", "unlockZone", "unlockZone/zone"}) {
            paths.push_back(source + "/" + child);
        }
    }
    for (const std::string& table : Tables()) {
        for (const char* child :
             {"Conveyor", "Conveyor/belt", "Conveyor/productionPoints/0",
              "Conveyor/productionPoints/1", "Conveyor/productionPoints/2", "jewelryZone",
              "triggerConveyorPoint", "triggerJewelryPoint", "productionPoint", "jewelryPoint",
              "assistantPoint", "lockPoint", "visualZone", "unlockZone", "unlockZone/zone",
              "Loader/actionPoints/0", "Loader/hireSpot/zone", "Assembler/actionPoints/0",
              "Assembler/hireSpot/zone"}) {
            paths.push_back(table + "/" + child);
        }
    }
    for (const std::string& desk : desks) {
        for (const char* child :
             {"moneyZone", "moneyPoints/0", "moneyPoints/1", "moneyPoints/2", "moneyPoints/3",
              "spawnPoints/0", "spawnPoints/1", "spawnPoints/2", "queuePoint", "lockPoint",
              "moneyPoint", "triggerPoint", "visualZone", "unlockZone", "unlockZone/zone",
              "Seller/actionPoints/0", "Seller/hireSpot/zone"}) {
            paths.push_back(desk + "/" + child);
        }
    }
    // EXPECT and not ASSERT, so that one run lists every missing path.
    for (const std::string& path : paths) {
        EXPECT_NE(Find(path), nullptr) << path;
    }
}

TEST_F(WorkshopLayoutTest, StationBodiesAreSolidAndLieInTheirVisualZone) {
    std::vector<std::string> stations = Tables();
    stations.insert(stations.end(), sources.begin(), sources.end());
    stations.insert(stations.end(), desks.begin(), desks.end());
    for (const std::string& station : stations) {
        const host::Node* body = Find(station + "/visualZone");
        ASSERT_NE(body, nullptr) << station;
        const auto* visual = body->GetComponent<host::Visual>();
        const auto* box = body->GetComponent<host::BoxCollider>();
        ASSERT_NE(visual, nullptr) << station;
        ASSERT_NE(box, nullptr) << station;
        EXPECT_FALSE(box->isTrigger) << station;
        // Carving cuts the body out of the walkable mesh. Being solid alone would stop the
        // player's body but leave agents with paths through the station.
        EXPECT_TRUE(box->navCarve) << station;
        EXPECT_FALSE(visual->mesh.empty()) << station;
    }
}

TEST_F(WorkshopLayoutTest, TablesHaveAPlaceGroupForEachRecipeSlot) {
    for (const Recipe& recipe : recipes) {
        const host::Node* places = Find(recipe.table + "/places");
        const host::Node* queue = Find(recipe.table + "/Conveyor/places");
        const host::Node* labels = Find(recipe.table + "/labels");
        ASSERT_NE(places, nullptr) << recipe.table;
        ASSERT_NE(queue, nullptr) << recipe.table;
        ASSERT_NE(labels, nullptr) << recipe.table;
        // The kinds of a recipe are distinct, so an equal count together with finding each kind
        // below rules out extra groups as well as missing ones.
        EXPECT_EQ(places->ChildCount(), recipe.rawKinds.size()) << recipe.table;
        EXPECT_EQ(queue->ChildCount(), recipe.rawKinds.size()) << recipe.table;
        EXPECT_EQ(labels->ChildCount(), recipe.rawKinds.size()) << recipe.table;
        for (const std::string& kind : recipe.rawKinds) {
            const host::Node* onTable = places->Find(kind);
            const host::Node* onBelt = queue->Find(kind);
            ASSERT_NE(onTable, nullptr) << recipe.table << " " << kind;
            ASSERT_NE(onBelt, nullptr) << recipe.table << " " << kind;
            EXPECT_GE(onTable->ChildCount(), 1u) << recipe.table << " " << kind;
            EXPECT_GE(onBelt->ChildCount(), 1u) << recipe.table << " " << kind;
            EXPECT_NE(labels->Find(kind), nullptr) << recipe.table << " " << kind;
        }
        const host::Node* belt = Find(recipe.table + "/Conveyor/belt");
        ASSERT_NE(belt, nullptr);
        ASSERT_NE(belt->GetComponent<host::Visual>(), nullptr);
        EXPECT_EQ(belt->GetComponent<host::Visual>()->mesh, "ConveyorBelt");
        EXPECT_GT(belt->GetComponent<host::Visual>()->scroll, 0) << recipe.table;
    }
}

TEST_F(WorkshopLayoutTest, SentToPointsLieInsideTheVolumeTheyStandFor) {
    const std::vector<FloorBox> triggers = Triggers();
    for (const SentTo& sent : SentToPoints()) {
        const host::Node* point = Find(sent.point);
        const host::Node* volume = Find(sent.volume);
        ASSERT_NE(point, nullptr) << sent.point;
        ASSERT_NE(volume, nullptr) << sent.volume;
        // Overlap and uniqueness are judged by tag, so a wrong tag here would also hide the volume
        // from those checks.
        EXPECT_EQ(volume->Tag(), sent.tag) << sent.volume;
        const auto* box = volume->GetComponent<host::BoxCollider>();
        ASSERT_TRUE(box != nullptr && box->isTrigger) << sent.volume << " has no trigger volume";
        const glm::vec2 at = Flat(point->Position());
        // Well inside, so that the player's circle standing there is in the volume for sure.
        EXPECT_TRUE(BoxOf(*box).Contains(at, playerRadius * 0.5f)) << sent.point;
        // No second volume of the same system claims the spot.
        for (const FloorBox& other : triggers) {
            // The volume itself is in the list and has to be skipped. The check on the others has
            // no margin, so a spot exactly on a rival's edge fails too.
            if (other.node != volume && other.node->Tag() == sent.tag) {
                EXPECT_FALSE(other.Contains(at))
                    << sent.point << " is also in " << other.node->Path();
            }
        }
    }
}

TEST_F(WorkshopLayoutTest, VolumesOfOneSystemDoNotOverlap) {
    const std::vector<FloorBox> triggers = Triggers();
    // Spots that open a panel or take money must not share floor with one another either.
    const std::set<std::string> spots = {"HireSpot", "UpgradeSpot", "LocationZone", "UnlockZone"};
    // Two volumes compete when their tags are equal or when both are in the set. HireSpot and
    // UnlockZone do, while Table and Jewelry may share floor.
    const auto compete = [&](const std::string& a, const std::string& b) {
        return a == b || (spots.count(a) != 0 && spots.count(b) != 0);
    };
    for (std::size_t i = 0; i < triggers.size(); ++i) {
        // Starting after i takes each pair once and never compares a box with itself.
        for (std::size_t j = i + 1; j < triggers.size(); ++j) {
            if (compete(triggers[i].node->Tag(), triggers[j].node->Tag())) {
                EXPECT_FALSE(triggers[i].Overlaps(triggers[j]))
                    << triggers[i].node->Path() << " and " << triggers[j].node->Path();
            }
        }
    }
}

TEST_F(WorkshopLayoutTest, WalkedToSpotsKeepClearOfSolids) {
    std::vector<std::string> points = AgentPoints();
    for (const SentTo& sent : SentToPoints()) {
        points.push_back(sent.point);
    }
    points.push_back("Workshop/Player");
    // Two versions of the walls, because a spot in Hall 2 may lie where the cover's blockers stand
    // while the hall is closed. Holding it against them would fail a correct layout.
    const std::vector<FloorBox> open = Solids(false);
    const std::vector<FloorBox> closed = Solids(true);
    for (const std::string& path : points) {
        const host::Node* point = Find(path);
        ASSERT_NE(point, nullptr) << path;
        // Hall 2's spots are only used once its cover (and the cover's blockers) are gone.
        const auto& solids = IsUnder(*point, "locationOpen") ? open : closed;
        for (const FloorBox& solid : solids) {
            EXPECT_GE(solid.Distance(Flat(point->Position())), clearance)
                << path << " is close to " << solid.node->Path();
        }
    }
    // Queue slots are computed positions without a node, so IsUnder can't sort them by hall. The
    // slots of both desks are held against the open layout.
    for (const std::string& desk : desks) {
        for (const glm::vec2 slot : QueueSlots(desk)) {
            for (const FloorBox& solid : open) {
                EXPECT_GE(solid.Distance(slot), clearance)
                    << desk << " queue slot at " << slot.x << "," << slot.y << " is close to "
                    << solid.node->Path();
            }
        }
    }
}

TEST_F(WorkshopLayoutTest, EverySpotCanBeWalkedToOnceHallTwoIsOpen) {
    const WalkGrid grid(Surfaces(), Solids(false), FloorAt("Workshop/Player"));
    // A leak means that the solids leave an opening at the floor's edge which the player's circle
    // fits through.
    EXPECT_EQ(grid.Leaks(), 0) << "the player can walk off the floor";
    std::vector<std::string> points = AgentPoints();
    for (const SentTo& sent : SentToPoints()) {
        points.push_back(sent.point);
    }
    for (const std::string& path : points) {
        EXPECT_TRUE(grid.Reached(FloorAt(path))) << path;
    }
    for (const std::string& desk : desks) {
        for (const glm::vec2 slot : QueueSlots(desk)) {
            EXPECT_TRUE(grid.Reached(slot)) << desk << " queue slot " << slot.x << "," << slot.y;
        }
    }
}

TEST_F(WorkshopLayoutTest, ClosedHallTwoCannotBeEntered) {
    // The same fill with the cover's blockers in place. They have to close every way into Hall 2
    // that is wide enough for the player.
    const WalkGrid grid(Surfaces(), Solids(true), FloorAt("Workshop/Player"));
    EXPECT_EQ(grid.Leaks(), 0) << "the player can walk off the floor";
    for (const SentTo& sent : SentToPoints()) {
        const bool inHallTwo = IsUnder(*Find(sent.point), "locationOpen");
        // Comparing two booleans for inequality asks for exactly one of them: reached, or in Hall
        // 2. The spot at Hall2/locationClose/zone isn't under locationOpen, so it has to be
        // reachable while the hall is still closed.
        EXPECT_NE(grid.Reached(FloorAt(sent.point)), inHallTwo) << sent.point;
    }
    // Customers of both halls come from the forecourt, which stays reachable.
    EXPECT_TRUE(grid.Reached(FloorAt("CashDesk2/spawnPoints/0")));
}

TEST_F(WorkshopLayoutTest, CustomersAndAssistantsFindPathsBetweenTheirSpots) {
    // The mesh has to be built before it is queried. This test reads its own build of it and
    // changes no nodes.
    ASSERT_TRUE(engine->Navigation().Rebuild());
    const host::NavMesh& mesh = engine->Navigation().Mesh();
    // The mesh is one piece when every spot is reachable from where customers come in.
    const glm::vec3 from = Find("CashDesk1/spawnPoints/0")->Position();
    std::vector<std::pair<std::string, glm::vec3>> targets;
    // Half of these spots lie in Hall 2, which is inactive here, so the mesh has to cover the hall
    // before it opens.
    for (const std::string& path : AgentPoints()) {
        targets.emplace_back(path, Find(path)->Position());
    }
    for (const std::string& desk : desks) {
        for (const glm::vec2 slot : QueueSlots(desk)) {
            // The slots lost their height when flattened, so they are put back at 0, the height of
            // the floor.
            targets.emplace_back(desk + " queue slot", glm::vec3(slot.x, 0, slot.y));
        }
    }
    // Paths are searched from one point only. If two spots can both be reached from it, they are
    // joined through it, so testing each pair isn't needed.
    for (const auto& [label, to] : targets) {
        EXPECT_TRUE(mesh.IsOnMesh(to)) << label;
        std::vector<glm::vec3> corners;
        EXPECT_TRUE(mesh.FindPath(from, to, &corners)) << label;
    }
}

TEST_F(WorkshopLayoutTest, HallTwoStartsClosedWithItsContentAtFloorHeight) {
    const host::Node* content = Find("Hall2/locationOpen");
    const host::Node* cover = Find("Hall2/locationClose");
    ASSERT_NE(content, nullptr);
    ASSERT_NE(cover, nullptr);
    EXPECT_FALSE(content->ActiveSelf());
    EXPECT_TRUE(cover->ActiveInHierarchy());
    EXPECT_FLOAT_EQ(content->Position().y, 0);
    EXPECT_NE(content->GetComponentInChildren<host::WalkableSurface>(true), nullptr);
    // The cover blocks the player but leaves the walkable mesh whole for when the hall opens.
    int blockers = 0;
    // Blockers must not carve: a carved cover would leave a hole in the mesh where agents walk
    // once the hall is open.
    for (const auto* box : cover->GetComponentsInChildren<host::BoxCollider>(true)) {
        if (!box->isTrigger) {
            ++blockers;
            EXPECT_FALSE(box->navCarve) << box->GetNode().Path();
        }
    }
    // Without this, a cover that had no blockers at all would pass the loop above.
    EXPECT_GE(blockers, 1);
    for (const char* station : {"CashDesk2", "DiamondSource", "RingTable2", "EarringsTable2",
                                "NecklaceTable", "CrownTable"}) {
        EXPECT_TRUE(IsUnder(*Find(station), "locationOpen")) << station;
    }
}

TEST_F(WorkshopLayoutTest, HallTwoTablesAreNearerCashDesk2) {
    // Distances are straight lines between node origins on the floor, so walls and detours play no
    // part.
    const glm::vec2 desk1 = FloorAt("CashDesk1");
    const glm::vec2 desk2 = FloorAt("CashDesk2");
    for (const char* table : {"RingTable2", "EarringsTable2", "NecklaceTable", "CrownTable"}) {
        const glm::vec2 at = FloorAt(table);
        EXPECT_LT(glm::distance(at, desk2), glm::distance(at, desk1)) << table;
    }
    for (const char* table : {"RingTable", "EarringsTable"}) {
        const glm::vec2 at = FloorAt(table);
        EXPECT_LT(glm::distance(at, desk1), glm::distance(at, desk2)) << table;
    }
}

TEST_F(WorkshopLayoutTest, UnlockableNamesAndPostPairsAreUnique) {
    std::map<std::string, int> names;
    std::map<std::string, int> posts;
    engine->GetScene().ForEachNode([&](host::Node& node) {
        ++names[node.Name()];
        // A post is known by its hireSpot child and is keyed by parent and own name, as in
        // "RingTable/Loader". Post names repeat from table to table, so just the pair can be
        // unique.
        if (node.Find("hireSpot") != nullptr && node.Parent() != nullptr) {
            ++posts[node.Parent()->Name() + "/" + node.Name()];
        }
    });
    std::vector<std::string> unlockables = Tables();
    unlockables.insert(unlockables.end(), sources.begin(), sources.end());
    unlockables.insert(unlockables.end(), desks.begin(), desks.end());
    unlockables.push_back("Hall2");
    for (const std::string& name : unlockables) {
        // Indexing the map gives 0 for a name it never saw, so a missing node fails here as well
        // as a duplicate.
        EXPECT_EQ(names[name], 1) << name;
    }
    // Six tables with two posts each and two desks with one make the 14 pairs expected below.
    for (const auto& [pair, count] : posts) {
        EXPECT_EQ(count, 1) << pair;
    }
    // Two posts per table, a seller per desk.
    EXPECT_EQ(posts.size(), 2 * recipes.size() + desks.size());
}

TEST_F(WorkshopLayoutTest, MainCameraLooksDownAtThePlayerStart) {
    const host::Node* cameraNode = Find("Workshop/MainCamera");
    ASSERT_NE(cameraNode, nullptr);
    const auto* camera = cameraNode->GetComponent<host::Camera>();
    ASSERT_NE(camera, nullptr);
    EXPECT_TRUE(camera->isMain);
    const glm::vec3 forward = cameraNode->Forward();
    // Forward has a negative y when the camera looks down, hence the sign. A y of -0.82 gives
    // about 55 degrees, inside the range.
    const float pitch = glm::degrees(std::asin(-forward.y));
    EXPECT_GE(pitch, 50);
    EXPECT_LE(pitch, 62);
    // The camera follows at its own world position as the offset, which matches the view only
    // when the player starts at the origin of the floor.
    const glm::vec3 start = Find("Workshop/Player")->Position();
    EXPECT_NEAR(start.x, 0, 1e-4);
    EXPECT_NEAR(start.z, 0, 1e-4);
    const glm::vec3 eye = cameraNode->Position();
    // Follows the view direction down to height 0. From a height of 10 with a forward y of -0.8
    // that is 12.5 units along it.
    const glm::vec3 onFloor = eye + forward * (eye.y / -forward.y);
    // The view's centre lies a little in front of the player, who so stands above the middle
    // of the screen, clear of the buying panels that rise from its bottom.
    EXPECT_LT(glm::distance(Flat(onFloor), Flat(start)), 2.0f);
    EXPECT_LT(onFloor.z, start.z);
}

TEST_F(WorkshopLayoutTest, VisualsNameMeshesOfTheLibrary) {
    const std::set<std::string> meshes = {
        // items
        "Stone", "Gold", "Silver", "Diamond", "Stone_2", "Diamond_2", "Ring", "EarringsBase",
        "CrownBase", "NecklaceBase", "RingJewelry", "EarringsJewelry", "CrownJewelry",
        "NecklaceJewelry", "RingJewelry_2", "EarringsJewelry_2", "Money",
        // world
        "FloorTile", "FloorTileAlt", "Wall", "WallCorner", "Entrance", "Hall2Cover", "UnlockZone",
        "UpgradeSpot", "HireSpot",
        // stations
        "SourceStone", "SourceGold", "SourceSilver", "SourceDiamond", "Conveyor", "ConveyorBelt",
        "WorkTable", "CashDesk", "Basket", "StartPack", "Shelf", "Plant",
        // a closed hall's building site, and the outline unbought stations wear instead
        "SiteTape", "SiteSign", "Scaffold", "GhostBox",
        // the ring that marks the player
        "PlayerRing"};
    for (const host::Visual* visual : root->GetComponentsInChildren<host::Visual>(true)) {
        // A set counts a name as 0 or 1, so an unknown or empty mesh name fails. The check goes
        // one way: a listed mesh that no node uses is fine.
        EXPECT_EQ(meshes.count(visual->mesh), 1u)
            << visual->GetNode().Path() << ": " << visual->mesh;
    }
}

// A new engine for each test, since Make adds nodes to the scene and they would otherwise pile up
// between tests.
class WorkshopTemplatesTest : public ::testing::Test {
protected:
    void SetUp() override { engine = testing_support::MakeEngine("level-templates"); }
    // Creates the template without a parent, so local and world positions agree unless the
    // template moves its own root. The name has to exist, as the result of Get is dereferenced.
    host::Node& Make(const std::string& name) {
        return host::SceneLoader::Instantiate(engine->GetScene(), engine->Templates(),
                                              *engine->Templates().Get(name), nullptr);
    }
    std::unique_ptr<host::Engine> engine;
};

TEST_F(WorkshopTemplatesTest, EveryItemKindStacksOnItsStackPoint) {
    for (const std::string kind :
         {"Stone", "Gold", "Silver", "Diamond", "Ring", "RingJewelry", "EarringsJewelry",
          "EarringsBase", "CrownJewelry", "NecklaceJewelry", "CrownBase", "NecklaceBase", "Stone_2",
          "Diamond_2", "RingJewelry_2", "EarringsJewelry_2", "Money"}) {
        host::Node& item = Make(kind);
        // One string serves as template name, node name and mesh name, so renaming an item means
        // changing all three together.
        EXPECT_EQ(item.Name(), kind);
        const auto* visual = item.GetComponent<host::Visual>();
        ASSERT_NE(visual, nullptr) << kind;
        EXPECT_EQ(visual->mesh, kind);
        const host::Node* top = item.Find("stackPoint");
        ASSERT_NE(top, nullptr) << kind;
        // The point has to sit clearly above the item's origin, or stacked items would sink into
        // each other, yet less than 0.4 above it.
        EXPECT_GT(top->LocalPosition().y, 0.02f) << kind;
        EXPECT_LT(top->LocalPosition().y, 0.4f) << kind;
    }
}

TEST_F(WorkshopTemplatesTest, CharactersCarryTheirPartsAndAnimatorParameters) {
    struct Character {
        std::string name;
        CharacterLookKind look;
        bool walksOnTheMesh;
    };
    const std::vector<Character> characters = {
        {"Player", CharacterLookKind::Player, false},
        {"Customer1", CharacterLookKind::Customer1, true},
        {"Customer2", CharacterLookKind::Customer2, true},
        {"Customer3", CharacterLookKind::Customer3, true},
        {"Assistant", CharacterLookKind::Assistant, true},
    };
    for (const Character& character : characters) {
        host::Node& node = Make(character.name);
        const auto* look = node.GetComponent<CharacterVisual>();
        ASSERT_NE(look, nullptr) << character.name;
        EXPECT_EQ(look->look, character.look) << character.name;
        // Compares presence in both directions: the others need an agent, and the player must not
        // have one, being a physics body moved without the mesh.
        EXPECT_EQ(node.GetComponent<host::NavAgent>() != nullptr, character.walksOnTheMesh)
            << character.name;
        const auto* animator = node.GetComponent<host::Animator>();
        ASSERT_NE(animator, nullptr) << character.name;
        // Collected into a map so that the order in which the animator lists its parameters
        // doesn't matter.
        std::map<std::string, host::AnimatorParameterKind> kinds;
        for (const auto& parameter : animator->Parameters()) {
            kinds[parameter.name] = parameter.kind;
        }
        // Every pose the game sets has its bool, so no pose is silently lost.
        std::map<std::string, host::AnimatorParameterKind> expected = {
            {kPoseSpeedParameter, host::AnimatorParameterKind::Float}};
        for (const CharacterPose pose :
             {CharacterPose::Run, CharacterPose::TakeRun, CharacterPose::Take}) {
            expected[PoseParameter(pose)] = host::AnimatorParameterKind::Bool;
        }
        // Compares the whole maps, one float and three bools, so an extra parameter or one of the
        // wrong kind fails as well as a missing one.
        EXPECT_EQ(kinds, expected) << character.name;
        for (const char* point :
             {"anchorPoint", "progressPoint", "productionPoint", "stackPoint"}) {
            EXPECT_NE(node.Find(point), nullptr) << character.name << "/" << point;
        }
    }
}

TEST_F(WorkshopTemplatesTest, ThePlayerIsADynamicSolidCircle) {
    host::Node& player = Make("Player");
    EXPECT_EQ(player.Tag(), "Player");
    const auto* body = player.GetComponent<host::Rigidbody>();
    ASSERT_NE(body, nullptr);
    EXPECT_EQ(body->bodyType, host::RigidbodyType::Dynamic);
    const auto colliders = player.GetComponentsInChildren<host::Collider>(true);
    // Exactly one collider in the whole subtree, inactive nodes included. A second one would give
    // the player a shape that the circle used in the layout tests doesn't describe.
    ASSERT_EQ(colliders.size(), 1u);
    // The cast yields null for any other kind of collider, which the next line turns into a
    // failure.
    const auto* circle = dynamic_cast<const host::SphereCollider*>(colliders.front());
    ASSERT_NE(circle, nullptr);
    EXPECT_FALSE(circle->isTrigger);
    // Ties the constant to the template. If just one of them changed, the reachability tests would
    // be walking a circle of the wrong size.
    EXPECT_NEAR(circle->radius, playerRadius, 1e-4);
}

}  // namespace
