/*
 * Drives the bubble system inside a running engine: a test starts a scene, adds world nodes as
 * targets, sends bubble requests through the engine's signal and then reads the system's own list
 * of live bubbles. Requests take effect while the signal is being dispatched, so counts, texts and
 * queue sizes are checked straight after them, whereas following, hiding and the freeing of nodes
 * need a frame to pass. The arithmetic that keeps a bubble within the screen's margins is checked
 * on its own, through a static function and without an engine. Tuning values are mostly read from
 * the system rather than written out, so most expectations move with the loaded scene.
 */
#include "game/indicators/bubble_ui_system.h"

#include <gmock/gmock.h>

#include "game/indicators/bubble_icon_component.h"
#include "game/sales/cashbox_component.h"
#include "game/world/bubble_ui_update_signal.h"
#include "game/world/character_component.h"
#include "game/world/indicator_follow.h"
#include "host/scene/node.h"
#include "host/ui/ui_image.h"
#include "host/ui/ui_label.h"
#include "host/ui/ui_rect.h"
#include "host/view/camera.h"
#include "indicators/indicator_fixture.h"

namespace indicators_test {
namespace {

// Adds lookups over the live bubbles and builders for the two world states the rules depend on: a
// queue at a desk and the player's stack. Callers that take front() of what Of returns must know
// that a bubble exists, since front() on an empty vector is undefined.
class BubbleUISystemTest : public IndicatorTest {
protected:
    // The live bubbles of one target and kind.
    std::vector<std::shared_ptr<BubbleUIData>> Of(const host::Node& target,
                                                  BubbleUIType type) const {
        std::vector<std::shared_ptr<BubbleUIData>> found;
        // Nodes are compared by address, so two targets with the same name stay distinct. The
        // result shares ownership of the bubble data but not of its node, which can be destroyed
        // while the caller still holds the vector.
        for (const auto& bubble : Bubbles().Bubbles()) {
            if (bubble->Target.Get() == &target && bubble->Type == type) {
                found.push_back(bubble);
            }
        }
        return found;
    }
    static std::string TextOf(const BubbleUIData& bubble) {
        return bubble.Component->Texts().front()->text;
    }
    // The reference points into the bubble's component, so use it before any request or frame that
    // removes the bubble.
    static host::UiImage& ImageOf(const BubbleUIData& bubble) {
        return *bubble.Component->Images().front().Get();
    }
    // `count` customers lined up at a desk at (0, 0, 3), each wishing for a ring.
    std::vector<host::Node*> QueueAtADesk(int count) {
        host::Node& deskNode = AddTarget("Desk", {0, 0, 3});
        auto* desk = deskNode.AddComponent<CashboxComponent>();
        std::vector<host::Node*> customers;
        // For a count of three the customers stand at z = 2, 1 and 0, so index 0 is the nearest to
        // the desk at z = 3. They join the desk's list in the same order, which makes index 0 the
        // front of the queue.
        for (int i = 0; i < count; ++i) {
            host::Node& customer =
                AddTarget("Customer" + std::to_string(i), {0, 0, 2.0f - static_cast<float>(i)});
            auto person = std::make_shared<PeopleData>();
            person->Component = customer.AddComponent<CharacterComponent>();
            // Joins the list before the request goes out, because the tests read each wish's size
            // without a frame in between.
            desk->PeopleList().push_back(person);
            customers.push_back(&customer);
            RequestBubble(BubbleUIType::People, customer, ItemType::RingJewelry);
        }
        return customers;
    }
    // Exactly `count` bare items on the player's stack.
    void Carry(int count) {
        // Makes the count absolute. Without it Carry(1) followed by Carry(2) would leave three
        // items, which already is the capacity.
        Game().itemList.Clear();
        host::Node& base = engine->GetScene().CreateNode("Carried");
        for (int i = 0; i < count; ++i) {
            host::Node& item = engine->GetScene().CreateNode("Item", &base);
            Game().itemList.Push(base, *item.AddComponent<ItemComponent>());
        }
    }
    // Where a bubble of this kind sits for the target: its projection moved by the bubble's own
    // offset (targets in these tests stay clear of the screen's edges).
    glm::vec2 PlacedFor(const host::Node& target, BubbleUIType type) const {
        const auto bubble = Of(target, type).front();
        // The two offsets belong to different spaces: adjustPosition is added to the world
        // position before projecting, screenOffset to the projected point afterwards. No margin is
        // applied here, hence the need to stay clear of the edges.
        return Projected(target, Bubbles().adjustPosition) + bubble->Component->screenOffset;
    }
};

TEST_F(BubbleUISystemTest, MaxShowsWhenTheStackReachesCapacityAndGoesWhenItDrops) {
    Start();
    host::Node& anchor = *Find("Player/anchorPoint");
    // The test world's capacity is 3, so both of these counts are below it and must not produce a
    // bubble.
    for (int count : {1, 2}) {
        Carry(count);
        RequestBubble(BubbleUIType::Player, anchor);
        EXPECT_TRUE(Of(anchor, BubbleUIType::Player).empty()) << "count " << count;
    }
    Carry(3);
    RequestBubble(BubbleUIType::Player, anchor);
    ASSERT_EQ(Of(anchor, BubbleUIType::Player).size(), 1u);
    EXPECT_EQ(TextOf(*Of(anchor, BubbleUIType::Player).front()), "MAX");
    EXPECT_EQ(Bubbles().NewValue(), "MAX");

    Carry(4);  // above capacity it stays, still one bubble
    RequestBubble(BubbleUIType::Player, anchor);
    EXPECT_EQ(Of(anchor, BubbleUIType::Player).size(), 1u);

    // Taken while the bubble still exists, as its list entry is gone right after the next request.
    // The reference turns false once the node itself is freed, which is checked a frame later.
    const host::NodeRef node = Of(anchor, BubbleUIType::Player).front()->Transform;
    Carry(2);
    RequestBubble(BubbleUIType::Player, anchor);
    EXPECT_TRUE(Of(anchor, BubbleUIType::Player).empty());
    Frames(1);
    EXPECT_FALSE(node) << "the bubble's node is destroyed";
}

TEST_F(BubbleUISystemTest, PeopleBubbleShowsTheWantedIconAndASecondRequestRemovesIt) {
    Start();
    host::Node& customer = AddTarget("Customer", {2, 0, 3});
    RequestBubble(BubbleUIType::People, customer, ItemType::CrownJewelry);
    ASSERT_EQ(Of(customer, BubbleUIType::People).size(), 1u);
    const host::UiImage& icon = ImageOf(*Of(customer, BubbleUIType::People).front());
    EXPECT_EQ(icon.sprite, "icon:CrownJewelry");
    EXPECT_TRUE(icon.Enabled());

    // For this kind a request is a toggle: with a bubble present it removes it, whatever the item
    // says. The icon reference above must not be read after this point.
    RequestBubble(BubbleUIType::People, customer, ItemType::None);  // the sale
    EXPECT_TRUE(Of(customer, BubbleUIType::People).empty());

    // Any request creates one for a customer without a bubble, a kind with no icon too: the
    // bubble then shows no picture rather than the template's placeholder.
    RequestBubble(BubbleUIType::People, customer, ItemType::None);
    ASSERT_EQ(Of(customer, BubbleUIType::People).size(), 1u);
    EXPECT_FALSE(ImageOf(*Of(customer, BubbleUIType::People).front()).Enabled());
}

// Each step is one request for the same zone; after it the zone shows `bubbles` bubbles of
// the kind, with `text` when one is shown and the kind has text.
struct Step {
    int amount;
    std::size_t bubbles;
    // Null skips the text check, for steps that leave no bubble and for kinds whose text is not
    // under test.
    const char* text;
};
struct KindCase {
    // Becomes the suffix of the generated test's name, so it has to be unique within the suite and
    // made of letters and digits.
    const char* name;
    BubbleUIType type;
    std::vector<Step> steps;
};
// GoogleTest finds this by argument-dependent lookup, so it must stay in the namespace of
// KindCase. Without it a failing case would be printed as raw bytes.
void PrintTo(const KindCase& c, std::ostream* os) {
    *os << c.name;
}

class BubbleKindRules : public BubbleUISystemTest,
                        public ::testing::WithParamInterface<KindCase> {};

TEST_P(BubbleKindRules, FollowTheRulesOfTheKind) {
    Start();
    host::Node& zone = AddTarget("Zone", {-3, 0, 4});
    // The steps share one zone and nothing is reset between them, so each starts from the state
    // the previous one left. Reordering a list changes its meaning.
    for (const Step& step : GetParam().steps) {
        RequestBubble(GetParam().type, zone, ItemType::None, step.amount);
        const auto found = Of(zone, GetParam().type);
        // Stops at the first wrong count, because the later steps would then start from a state
        // they do not expect.
        ASSERT_EQ(found.size(), step.bubbles) << "after amount " << step.amount;
        if (step.text != nullptr && !found.empty()) {
            EXPECT_EQ(TextOf(*found.front()), step.text) << "after amount " << step.amount;
        }
    }
}

// The Unlock steps trace its whole life: 0 and -5 create nothing, 120 creates a bubble, 75
// rewrites the text of that same bubble, 0 removes it, 30 creates a new one and -1 removes that.
// Zero and negative amounts thus behave alike, both with and without a bubble.
INSTANTIATE_TEST_SUITE_P(
    Kinds, BubbleKindRules,
    ::testing::Values(KindCase{"Unlock",
                               BubbleUIType::Unlock,
                               {{0, 0, nullptr},
                                {-5, 0, nullptr},
                                {120, 1, "120"},
                                {75, 1, "75"},
                                {0, 0, nullptr},
                                {30, 1, "30"},
                                {-1, 0, nullptr}}},
                      // Upgrade bubbles are never removed by a request.
                      KindCase{"Upgrade",
                               BubbleUIType::Upgrade,
                               {{0, 1, nullptr}, {0, 1, nullptr}, {5, 1, nullptr}}},
                      // 1 shows, 0 removes, anything else changes nothing.
                      KindCase{"UnlockAssistant",
                               BubbleUIType::UnlockAssistant,
                               {{0, 0, nullptr},
                                {2, 0, nullptr},
                                {1, 1, nullptr},
                                {1, 1, nullptr},
                                {2, 1, nullptr},
                                {0, 0, nullptr}}}),
    [](const ::testing::TestParamInfo<KindCase>& info) { return info.param.name; });

TEST_F(BubbleUISystemTest, KeepsOneBubblePerTargetAndKind) {
    Start();
    host::Node& first = AddTarget("First", {1, 0, 2});
    host::Node& second = AddTarget("Second", {-1, 0, 2});
    // Three items reach the capacity; with fewer, the Player requests below would create nothing.
    Carry(3);
    // The first target is asked twice, so nine requests must leave six bubbles: two targets times
    // three kinds. People is left out because its second request would remove the bubble.
    for (host::Node* target : {&first, &second, &first}) {
        RequestBubble(BubbleUIType::Unlock, *target, ItemType::None, 40);
        RequestBubble(BubbleUIType::Upgrade, *target);
        RequestBubble(BubbleUIType::Player, *target);
    }
    for (host::Node* target : {&first, &second}) {
        for (BubbleUIType type :
             {BubbleUIType::Unlock, BubbleUIType::Upgrade, BubbleUIType::Player}) {
            EXPECT_EQ(Of(*target, type).size(), 1u) << target->Name();
        }
    }
    EXPECT_EQ(Bubbles().Bubbles().size(), 6u);
    host::Node* content = Find("BubbleScreen/Content");
    EXPECT_EQ(content->ChildCount(), 6u) << "bubbles live under the screen's content node";
}

TEST_F(BubbleUISystemTest, ANewBubbleWaitsOffScreenThenStartsOnItsTarget) {
    Start();
    host::Node& zone = AddTarget("Zone", {2, 0, 5});
    RequestBubble(BubbleUIType::Unlock, zone, ItemType::None, 10);
    host::Node& node = *Of(zone, BubbleUIType::Unlock).front()->Transform.Get();
    // No frame has run since the request, so the bubble has no place on its target yet and must
    // sit at the parking point instead of flashing somewhere visible.
    EXPECT_EQ(ScreenPointOf(node), IndicatorFollow::parkingPoint);
    Frames(1);
    // The first update puts the bubble exactly on its goal; easing in from the parking point would
    // leave it far outside this tolerance.
    const glm::vec2 expected = PlacedFor(zone, BubbleUIType::Unlock);
    EXPECT_NEAR(ScreenPointOf(node).x, expected.x, 1e-3f);
    EXPECT_NEAR(ScreenPointOf(node).y, expected.y, 1e-3f);
}

TEST_F(BubbleUISystemTest, FollowsAMovingTargetAtItsSpeed) {
    Start();
    host::Node& zone = AddTarget("Zone", {0, 0, 2});
    RequestBubble(BubbleUIType::Upgrade, zone);
    Frames(1);
    host::Node& node = *Of(zone, BubbleUIType::Upgrade).front()->Transform.Get();

    zone.SetPosition({1.5f, 0, 5});
    // The start point is read before the frame and the goal after the zone has moved, so together
    // they span the gap that a single update works on.
    const glm::vec2 before = ScreenPointOf(node);
    const glm::vec2 goal = PlacedFor(zone, BubbleUIType::Upgrade);
    Frames(1);
    // One frame closes speed times frame time of the remaining gap, with a frame lasting a
    // sixtieth of a second. A speed of 6, for example, would close a tenth of it, and the next
    // frame a tenth of what is left.
    const float share = Bubbles().speedPosition / 60.0f;
    const glm::vec2 expected = before + (goal - before) * share;
    EXPECT_NEAR(ScreenPointOf(node).x, expected.x, 1e-2f);
    EXPECT_NEAR(ScreenPointOf(node).y, expected.y, 1e-2f);
    EXPECT_GT(glm::distance(ScreenPointOf(node), goal), 1.0f) << "it eases, it does not jump";

    Frames(60);
    EXPECT_LT(glm::distance(ScreenPointOf(node), goal), 0.01f);
}

// A bubble at rest over a still target is left alone, but the view moving past it, or its own
// size changing, puts it to work again.
TEST_F(BubbleUISystemTest, ABubbleAtRestFollowsAgainWhenTheViewMovesOrItsSizeChanges) {
    Start();
    host::Node& zone = AddTarget("Zone", {0, 0, 3});
    RequestBubble(BubbleUIType::Unlock, zone, ItemType::None, 5);
    Frames(2);
    host::Node& node = *Of(zone, BubbleUIType::Unlock).front()->Transform.Get();
    // The bubble must really be at rest here, otherwise the steps below would pass without showing
    // that anything wakes it.
    ASSERT_TRUE(Of(zone, BubbleUIType::Unlock).front()->Rest.settled);

    // The zone stays still while the camera moves from (0, 24, -17), so the changed view is the
    // one thing that can wake the bubble.
    Find("MainCamera")->SetPosition({1.5f, 24, -16});
    Frames(90);
    EXPECT_LT(glm::distance(ScreenPointOf(node), PlacedFor(zone, BubbleUIType::Unlock)), 0.05f);

    // Pushed against the right edge, a wider price keeps the whole bubble on the screen.
    zone.SetPosition({5.2f, 0, 3});
    Frames(90);
    // The text grows from one digit to six while zone and camera stand still. The pivot that
    // suited the narrow bubble would now let it run over the right margin, so it has to be placed
    // again.
    RequestBubble(BubbleUIType::Unlock, zone, ItemType::None, 123456);
    Frames(90);
    const host::UiRect::Rect area =
        node.GetComponent<host::UiRect>()->ScreenRect(engine->Screen().size);
    // The margin's z component is the right side, so the limit is the screen's width less that
    // margin. The small allowance covers the rest of the easing.
    EXPECT_LE(area.max.x, engine->Screen().size.x - Bubbles().screenMargin.z + 0.05f);
}

TEST_F(BubbleUISystemTest, HidesBeyondPlayerDistanceKeepsFollowingAndReturnsInPlace) {
    Start();
    const float reach = Bubbles().playerDistance;
    // The player stands at the origin, so the zone starts half a unit inside the reach and is
    // later moved one unit beyond it.
    host::Node& zone = AddTarget("Zone", {reach - 0.5f, 0, 0});
    RequestBubble(BubbleUIType::Unlock, zone, ItemType::None, 50);
    Frames(1);
    host::Node& node = *Of(zone, BubbleUIType::Unlock).front()->Transform.Get();
    EXPECT_TRUE(node.ActiveSelf());

    zone.SetPosition({reach + 1.0f, 0, 0});
    Frames(60);
    EXPECT_FALSE(node.ActiveSelf());
    const glm::vec2 goal = PlacedFor(zone, BubbleUIType::Unlock);
    EXPECT_LT(glm::distance(ScreenPointOf(node), goal), 0.01f) << "hidden bubbles keep following";

    // Two units towards the zone brings the distance from reach + 1 down to reach - 1. Neither the
    // zone nor the camera moves, so the goal computed above still holds, and the bubble must
    // reappear on it without travelling.
    Player().SetPosition({2, 0, 0});  // the player comes near
    Frames(1);
    EXPECT_TRUE(node.ActiveSelf());
    EXPECT_LT(glm::distance(ScreenPointOf(node), goal), 0.01f);
}

TEST_F(BubbleUISystemTest, ATargetBehindTheCameraHidesItsBubble) {
    Start();
    host::Node& zone = AddTarget("Zone", {0, 0, 1});
    RequestBubble(BubbleUIType::Upgrade, zone);
    Frames(1);
    host::Node& node = *Of(zone, BubbleUIType::Upgrade).front()->Transform.Get();
    EXPECT_TRUE(node.ActiveSelf());
    // The camera sits at z = -17 and looks towards larger z, so a target at z = -20 is behind it.
    // The player is put two units from that target first, so that distance is not what hides the
    // bubble.
    Player().SetPosition({0, 24, -22});
    zone.SetPosition({0, 24, -20});  // behind the camera, near the player
    Frames(1);
    EXPECT_FALSE(node.ActiveSelf());
}

TEST_F(BubbleUISystemTest, DestroyingATargetRemovesItsBubblesWithinAFrame) {
    Start();
    host::Node& zone = AddTarget("Zone", {1, 0, 1});
    host::Node& other = AddTarget("Other", {-1, 0, 1});
    RequestBubble(BubbleUIType::Unlock, zone, ItemType::None, 10);
    RequestBubble(BubbleUIType::Upgrade, zone);
    RequestBubble(BubbleUIType::Upgrade, other);
    Frames(1);
    // The node references are collected before the target goes, since afterwards its bubbles could
    // no longer be picked out by target.
    std::vector<host::NodeRef> nodes;
    for (const auto& bubble : Bubbles().Bubbles()) {
        if (bubble->Target.Get() == &zone) {
            nodes.push_back(bubble->Transform);
        }
    }
    ASSERT_EQ(nodes.size(), 2u);

    engine->Destroy(zone);
    Frames(1);
    for (const host::NodeRef& node : nodes) {
        EXPECT_FALSE(node);
    }
    ASSERT_EQ(Bubbles().Bubbles().size(), 1u);
    EXPECT_EQ(Bubbles().Bubbles().front()->Target.Get(), &other);
}

TEST_F(BubbleUISystemTest, IgnoresRequestsForATargetThatIsGone) {
    Start();
    host::Node& zone = AddTarget("Zone", {1, 0, 1});
    // Taken while the node is alive: after the frame below the node is freed, and asking it for a
    // reference would touch dead memory.
    const host::NodeRef ref = zone.Ref();
    engine->Destroy(zone);
    RequestBubble(BubbleUIType::Upgrade, zone);  // destroyed this frame, not yet freed
    Frames(1);
    // Dispatched directly because RequestBubble needs a live node. This covers a reference that
    // has already gone empty, while the request above covers a node that is marked for destruction
    // but still there.
    engine->Signals().Get<BubbleUIUpdateSignal>().Dispatch(
        BubbleUITransferData{BubbleUIType::Unlock, ref, ItemType::None, 10});  // freed
    EXPECT_TRUE(Bubbles().Bubbles().empty());
}

TEST_F(BubbleUISystemTest, AStateEnteredAgainAnswersEachRequestOnce) {
    Start();
    // If a second init subscribed a second handler, one request would be handled twice. People
    // shows this because the kind toggles: the first handling would create the bubble and the
    // second remove it, leaving none.
    Bubbles().OnInit();  // a restarting state initialises its systems again
    host::Node& customer = AddTarget("Customer", {1, 0, 1});
    RequestBubble(BubbleUIType::People, customer, ItemType::RingJewelry);
    EXPECT_EQ(Of(customer, BubbleUIType::People).size(), 1u) << "not created and removed at once";
}

TEST_F(BubbleUISystemTest, InTheWorkshopBubblesAppearOnTheBubbleScreen) {
    StartWorkshop();
    ASSERT_FALSE(engine->Failure()) << *engine->Failure();
    // Placed beside the player, wherever the workshop scene puts them, so that the distance rule
    // does not hide the bubble.
    host::Node& zone = AddTarget("Zone", Player().Position() + glm::vec3(1, 0, 1));
    RequestBubble(BubbleUIType::Unlock, zone, ItemType::None, 100);
    Frames(1);
    const auto found = Of(zone, BubbleUIType::Unlock);
    ASSERT_EQ(found.size(), 1u);
    host::Node& node = *found.front()->Transform.Get();
    EXPECT_EQ(node.Parent(), Find("BubbleScreen/Content"));
    // Takes the parents into account as well, so it fails too if the screen holding the bubble is
    // not open.
    EXPECT_TRUE(node.ActiveInHierarchy());
    EXPECT_EQ(TextOf(*found.front()), "100");
    const glm::vec2 point = ScreenPointOf(node);
    const glm::vec2 screen = engine->Screen().size;
    EXPECT_TRUE(point.x > 0 && point.y > 0 && point.x < screen.x && point.y < screen.y)
        << point.x << ", " << point.y;
}

TEST_F(BubbleUISystemTest, TooFewTemplatesStopTheStartNamingTheField) {
    // Replaces the shipped systems with one that names two templates, fewer than the five kinds
    // used in these tests. The start does not throw; the engine records the failure, which must
    // name both the field and the class.
    Json part =
        Json::array({{{"name", "BubbleUISystem"},
                      {"components",
                       {{{"class", "BubbleUISystem"},
                         {"fields", {{"bubblePrefab", {"BubblePlayer", "BubblePeople"}}}}}}}}});
    Start(part);
    ASSERT_TRUE(engine->Failure().has_value());
    EXPECT_THAT(*engine->Failure(), ::testing::HasSubstr("bubblePrefab"));
    EXPECT_THAT(*engine->Failure(), ::testing::HasSubstr("BubbleUISystem"));
}

// Where a bubble goes for its target's screen point, on a 540x960 screen with the HUD's top
// margin: a bubble whose target is on the screen, or just past its edge, stays whole inside the
// margins; one whose target is well off it goes with it.
TEST(BubblePlacementTest, KeepsBubblesOfVisibleTargetsWhollyOnTheScreen) {
    const glm::vec2 screen(540, 960);
    // The order is left, top, right, bottom. With the pivot at the top centre, a bubble 150 wide
    // needs 75 on each side of its point and its full 52 below it.
    const glm::vec4 margin(8, 100, 8, 8);
    const glm::vec2 extent(150, 52);
    const glm::vec2 topCentre(0.5f, 0);
    struct Case {
        const char* name;
        glm::vec2 point;
        glm::vec2 offset;
        glm::vec2 expected;
    };
    // The offset is added first and the limits come after. Under the HUD, 40 + 30 = 70 is raised
    // to the top margin of 100; at the bottom, 950 + 30 = 980 is pulled back to 900. Well off the
    // screen the point is returned with just its offset added.
    const Case cases[] = {
        {"inside, moved by its offset", {270, 480}, {0, 30}, {270, 510}},
        {"left edge", {20, 480}, {0, 30}, {8 + 75, 510}},
        {"right edge", {530, 480}, {0, 30}, {540 - 8 - 75, 510}},
        {"under the HUD", {270, 40}, {0, 30}, {270, 100}},
        {"bottom edge", {270, 950}, {0, 30}, {270, 960 - 8 - 52}},
        {"target just past the edge", {-40, 480}, {0, 30}, {8 + 75, 510}},
        {"target well off the screen", {-400, 480}, {0, 30}, {-400, 510}},
    };
    for (const Case& c : cases) {
        const glm::vec2 placed =
            BubbleUISystem::Placement(c.point, c.offset, extent, topCentre, margin, screen, extent);
        EXPECT_NEAR(placed.x, c.expected.x, 1e-3f) << c.name;
        EXPECT_NEAR(placed.y, c.expected.y, 1e-3f) << c.name;
    }
    // The limits cross here: the left one is 8 + 75 = 83 and the right one 100 - 8 - 75 = 17, so
    // no position satisfies both. The pivot then goes to the middle of the screen, whatever the
    // target's point is.
    const glm::vec2 tiny = BubbleUISystem::Placement({10, 10}, {0, 0}, extent, topCentre, margin,
                                                     glm::vec2(100, 100), extent);
    EXPECT_EQ(tiny, glm::vec2(50, 50)) << "a screen smaller than the bubble centres it";
}

// A price bubble shows the picture of what it buys; an object without one shows no picture
// rather than the template's, and one bought whole behind a lock shows the bubble's padlock.
TEST_F(BubbleUISystemTest, APriceBubbleShowsTheIconOfWhatItBuys) {
    Start();
    host::Node& desk = AddTarget("Desk", {1, 0, 2});
    desk.AddComponent<BubbleIconComponent>()->sprite = "icon:CashDesk";
    // The zone carries no icon of its own; its bubble has to find the one on the desk, which
    // becomes its parent on the next line.
    host::Node& zone = AddTarget("zone", {1, 0, 1});
    zone.SetParent(&desk, true);
    host::Node& bare = AddTarget("Bare", {-1, 0, 2});
    host::Node& hall = AddTarget("Hall", {-1, 0, 4});
    // This value acts as a marker rather than a picture: the bubble's image is switched off and
    // its padlock node shown instead.
    hall.AddComponent<BubbleIconComponent>()->sprite = BubbleIconComponent::padlock;
    RequestBubble(BubbleUIType::Unlock, zone, ItemType::None, 40);
    RequestBubble(BubbleUIType::Unlock, bare, ItemType::None, 40);
    RequestBubble(BubbleUIType::Unlock, hall, ItemType::None, 1000);
    const auto padlockShown = [this](const host::Node& target) {
        const host::Node* padlock =
            Of(target, BubbleUIType::Unlock).front()->Component.Get()->Padlock();
        // A bubble may have no padlock node at all, which counts as not shown.
        return padlock != nullptr && padlock->ActiveInHierarchy();
    };
    const host::UiImage& icon = ImageOf(*Of(zone, BubbleUIType::Unlock).front());
    EXPECT_EQ(icon.sprite, "icon:CashDesk");
    EXPECT_TRUE(icon.Enabled());
    EXPECT_FALSE(padlockShown(zone));
    EXPECT_FALSE(ImageOf(*Of(bare, BubbleUIType::Unlock).front()).Enabled());
    EXPECT_FALSE(padlockShown(bare));
    EXPECT_FALSE(ImageOf(*Of(hall, BubbleUIType::Unlock).front()).Enabled());
    EXPECT_TRUE(padlockShown(hall));
}

// In a queue the front customer's wish is full size and the rest smaller, so a full queue
// stays visible; when the front one is served the next one's wish grows.
TEST_F(BubbleUISystemTest, OnlyTheFrontCustomersWishIsFullSize) {
    Start();
    // With a scale of 1 the front wish and the others would look the same and the checks below
    // would prove nothing.
    ASSERT_LT(Bubbles().queueScale, 1.0f);
    const std::vector<host::Node*> customers = QueueAtADesk(3);
    const auto scaleOf = [&](const host::Node& customer) {
        return Of(customer, BubbleUIType::People).front()->Transform->LocalScale().x;
    };
    EXPECT_FLOAT_EQ(scaleOf(*customers[0]), 1.0f);
    EXPECT_FLOAT_EQ(scaleOf(*customers[1]), Bubbles().queueScale);
    EXPECT_FLOAT_EQ(scaleOf(*customers[2]), Bubbles().queueScale);

    // The served customer stays in the desk's list, since the test does not take them out. Losing
    // the bubble alone must make the next customer count as the front one, and without waiting for
    // a frame.
    RequestBubble(BubbleUIType::People, *customers[0]);  // served: its wish goes
    EXPECT_FLOAT_EQ(scaleOf(*customers[1]), 1.0f);
    EXPECT_FLOAT_EQ(scaleOf(*customers[2]), Bubbles().queueScale);
}

// Seen through a fixed view from farther away (the overview over both halls) the bubbles
// shrink as the world does, a queue's back wishes keeping their share, though never below
// the least scale; without the view they are their own size again.
TEST_F(BubbleUISystemTest, AFartherFixedViewShrinksTheBubblesAsTheWorld) {
    Start();
    const std::vector<host::Node*> customers = QueueAtADesk(2);
    const auto scaleOf = [this](const host::Node& target, BubbleUIType type) {
        return Of(target, type).front()->Transform->LocalScale().x;
    };
    auto& camera = *Find("MainCamera")->GetComponent<host::Camera>();
    const host::Node& eye = camera.GetNode();
    // Scaling the position along the line to the origin multiplies the distance by the given
    // factor, while rotation and field of view stay equal, so distance is all that changes. The
    // override leaves the camera's node in place, so every call starts from the same position and
    // factors do not build up.
    const auto viewFrom = [&](float farther) {
        host::CameraView view;
        view.position = eye.Position() * farther;  // along the same line to the floor's origin
        view.rotation = eye.Rotation();
        view.fovYDegrees = camera.fieldOfView;
        camera.viewOverride = view;
        Frames(1);
    };
    const float least = Bubbles().minViewScale;
    // The least scale must lie below 0.75, or the limit would hide the proportional shrinking
    // checked next.
    ASSERT_LT(least, 0.75f);

    // At 4/3 of the distance things look 3/4 as large, so the front wish gets 0.75 and the one
    // behind it queueScale times 0.75.
    viewFrom(1 / 0.75f);
    EXPECT_FLOAT_EQ(scaleOf(*customers[0], BubbleUIType::People), 0.75f);
    EXPECT_FLOAT_EQ(scaleOf(*customers[1], BubbleUIType::People), Bubbles().queueScale * 0.75f);
    host::Node& zone = AddTarget("zone", {1, 0, 1});
    RequestBubble(BubbleUIType::Unlock, zone, ItemType::None, 40);
    EXPECT_FLOAT_EQ(scaleOf(zone, BubbleUIType::Unlock), 0.75f) << "a new bubble, at once";
    RequestBubble(BubbleUIType::People, *customers[0]);  // served: the next wish grows
    EXPECT_FLOAT_EQ(scaleOf(*customers[1], BubbleUIType::People), 0.75f);

    // Ten times the distance would ask for a scale of 0.1, and the least scale takes over.
    viewFrom(10);
    EXPECT_FLOAT_EQ(scaleOf(zone, BubbleUIType::Unlock), least);
    viewFrom(0.5f);
    EXPECT_FLOAT_EQ(scaleOf(zone, BubbleUIType::Unlock), 1.0f) << "a nearer view: no larger";
    camera.viewOverride.reset();
    Frames(1);
    EXPECT_FLOAT_EQ(scaleOf(zone, BubbleUIType::Unlock), 1.0f);
    // A null view means no fixed view is in force, which gives full size whatever the least scale
    // is.
    EXPECT_FLOAT_EQ(BubbleUISystem::ViewScale(nullptr, least), 1.0f);
}

}  // namespace
}  // namespace indicators_test
