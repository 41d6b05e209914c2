/*
 * Drives a whole engine through scene loading, component hooks, activation, destruction,
 * transforms, path lookup and templates. Most scenes come as JSON text through Load, others are
 * built node by node. Recorder components write each hook they receive into a shared journal,
 * which the fixture points at its own log; a test runs frames or changes nodes, then compares what
 * Take returns with the expected order. Faulty scenes are checked by the text of the LoadError
 * they raise.
 */
#include <gtest/gtest.h>

#include <fstream>
#include <functional>
#include <stdexcept>
#include <string>
#include <vector>

#include "host/scene/field_codec.h"
#include "host/scene/scene.h"
#include "host/scene/scene_loader.h"
#include "support/case_name.h"
#include "support/test_engine.h"

// The values start at 1, so a member's number differs from its place in the list of names: Dark is
// 2 but stands at index 1. Mixing the two up would show.
enum class Shade { Light = 1, Dark = 2 };
LAPIDARY_ENUM_NAMES(Shade, {Shade::Light, "Light"}, {Shade::Dark, "Dark"})
enum class Unnamed { Only = 0 };

namespace {

// Global because the loader creates components from their class name, which leaves no place to
// hand them a log. While it is null, hooks go unrecorded.
std::vector<std::string>* journal = nullptr;

// Writes every hook it receives into the journal, tagged with its label.
class Recorder : public host::Component {
public:
    std::string label;
    int order = 0;
    host::NodeRef target;
    Shade shade = Shade::Light;
    std::vector<Shade> shades;
    Unnamed unnamed = Unnamed::Only;
    // The strings are the keys that scene data uses under "fields". A key that is not added here
    // is refused as an unknown field.
    static void Describe(host::Fields<Recorder>& fields) {
        fields.Add("label", &Recorder::label);
        fields.Add("order", &Recorder::order);
        fields.Add("target", &Recorder::target);
        fields.Add("shade", &Recorder::shade);
        fields.Add("shades", &Recorder::shades);
        fields.Add("unnamed", &Recorder::unnamed);
    }
    // Lower numbers go first. Recorders left at the default 0 tie, and the tests expect those in
    // the order of their creation.
    int StartOrder() const override { return order; }
    void Awake() override { Note("awake"); }
    void OnEnable() override { Note("enable"); }
    void OnDisable() override { Note("disable"); }
    void Start() override { Note("start"); }
    void Update() override { Note("update"); }
    void OnDestroy() override { Note("destroy"); }

private:
    // Reads the label at the moment of the hook, so a hook that runs before a test has set the
    // label logs an empty one. Tests that build nodes in code call Take before the part they
    // check.
    void Note(const char* hook) {
        if (journal != nullptr) {
            journal->push_back(label + ":" + hook);
        }
    }
};

// In its update, switches other nodes off and on: the update pass must see each change as a
// pass over a copy of the list would.
class Switcher : public host::Component {
public:
    // May be empty, which the update checks first: calling an empty std::function would throw.
    std::function<void()> action;
    void Update() override {
        if (action) {
            action();
        }
    }
};

// Throws out of its teardown hooks, as a broken component would.
class Breaker : public host::Component {
public:
    static void Describe(host::Fields<Breaker>&) {}
    void OnDisable() override { throw std::runtime_error("disable went wrong"); }
    // An int is no std::exception, so a handler for that type alone would let it through.
    void OnDestroy() override { throw 7; }
};

}  // namespace

// The quoted name is what scene data gives as "class" and what error messages show, in place of
// the C++ type name.
LAPIDARY_REGISTER_COMPONENT(Recorder, "TestRecorder")
LAPIDARY_REGISTER_COMPONENT(Breaker, "TestBreaker")

namespace {

class SceneTest : public ::testing::Test {
protected:
    // The engine is made first, so hooks that run while it is set up would not reach the log.
    void SetUp() override {
        engine = testing_support::MakeEngine("scene");
        journal = &log;
    }
    void TearDown() override {
        // The engine has to go here, while the log is still alive: members are destroyed in
        // reverse order, so log would otherwise die first and teardown hooks would write into a
        // dead vector. The journal is cleared after that, since those hooks still use it.
        engine.reset();
        journal = nullptr;
    }
    // The name test.json stands in for a file and must turn up in load errors. Text that is not
    // JSON fails in Json::parse before the loader sees it, so scenes passed here must be well
    // formed.
    void Load(const std::string& text) {
        host::SceneLoader::LoadJson(engine->GetScene(), engine->Templates(),
                                    host::Json::parse(text), "test.json");
    }
    // Empties the log as it hands it over, so each expectation covers just the hooks since the
    // previous call.
    std::vector<std::string> Take() {
        auto out = log;
        log.clear();
        return out;
    }

    std::unique_ptr<host::Engine> engine;
    std::vector<std::string> log;
};

using Log = std::vector<std::string>;

TEST_F(SceneTest, CreationHooksRunInStartOrderThenFirstFrameHooks) {
    Load(R"({"nodes": [
        {"name": "a", "components": [{"class": "TestRecorder", "fields": {"label": "a", "order": 500}}]},
        {"name": "b", "components": [{"class": "TestRecorder", "fields": {"label": "b", "order": 10}}]},
        {"name": "c", "components": [{"class": "TestRecorder", "fields": {"label": "c", "order": 0}}]}
    ]})");
    // The file lists a, b, c with orders 500, 10 and 0, so the hooks run c, b, a. Each kind of
    // hook finishes for the whole scene before the next begins: nobody is enabled while another
    // has yet to awake.
    EXPECT_EQ(Take(), (Log{"c:awake", "b:awake", "a:awake", "c:enable", "b:enable", "a:enable"}));
    engine->Frame();
    EXPECT_EQ(Take(), (Log{"c:start", "b:start", "a:start", "c:update", "b:update", "a:update"}));
}

TEST_F(SceneTest, InactiveNodesWakeWhenActivatedAndLaterInstancesStartBeforeFirstUpdate) {
    Load(R"({"nodes": [
        {"name": "hall", "active": false, "children": [
            {"name": "inner", "components": [{"class": "TestRecorder", "fields": {"label": "inner"}}]}]}
    ]})");
    engine->Frame();
    EXPECT_TRUE(Take().empty());
    host::Node* hall = engine->GetScene().FindByPath("hall");
    ASSERT_NE(hall, nullptr);
    // The inner node was never switched off itself; its parent's state alone makes it inactive.
    EXPECT_FALSE(hall->Find("inner")->ActiveInHierarchy());
    hall->SetActive(true);
    // Awake and enable run inside SetActive, with no frame in between; start and update wait for
    // the next frame.
    EXPECT_EQ(Take(), (Log{"inner:awake", "inner:enable"}));
    engine->Frame();
    EXPECT_EQ(Take(), (Log{"inner:start", "inner:update"}));
    hall->SetActive(false);
    EXPECT_EQ(Take(), (Log{"inner:disable"}));
    engine->Frame();
    EXPECT_TRUE(Take().empty());
}

TEST_F(SceneTest, ChangesDuringAnUpdatePassTakeEffectAsOnACopyOfTheList) {
    host::Scene& scene = engine->GetScene();
    auto* switcher = scene.CreateNode("switcher").AddComponent<Switcher>();
    auto make = [&](const std::string& label) -> host::Node& {
        host::Node& node = scene.CreateNode(label);
        node.AddComponent<Recorder>()->label = label;
        return node;
    };
    host::Node& off = make("off");
    host::Node& blink = make("blink");
    host::Node& late = make("late");
    // Switched off after it was created active, so its awake is already behind it but its start is
    // not. That is why later logs show an enable without an awake, followed by a start.
    late.SetActive(false);
    scene.CreateNode("plain").AddComponent<host::Component>();  // no hooks of its own
    Take();
    engine->Frame();
    EXPECT_EQ(Take(), (Log{"off:start", "blink:start", "off:update", "blink:update"}));
    const std::size_t live = scene.LiveComponentCount();

    switcher->action = [&] {
        off.SetActive(false);    // after us in the pass: not updated
        blink.SetActive(false);  // off and on again: still updated, as it was in the list
        blink.SetActive(true);
        late.SetActive(true);  // joins after the pass: starts and updates next frame
    };
    engine->Frame();
    // The disable and enable hooks run at once, inside the switcher's update, so they come before
    // blink:update. The node late is enabled during the pass but has no entry for an update.
    EXPECT_EQ(Take(),
              (Log{"off:disable", "blink:disable", "blink:enable", "late:enable", "blink:update"}));
    EXPECT_EQ(scene.LiveComponentCount(), live);
    // Without this the action would switch the nodes again in each later frame.
    switcher->action = nullptr;
    engine->Frame();
    EXPECT_EQ(Take(), (Log{"late:start", "blink:update", "late:update"}));
    off.SetActive(true);  // back in its place by start order
    engine->Frame();
    // There is no second off:start: the component started in the first frame, and being enabled
    // again does not repeat that.
    EXPECT_EQ(Take(), (Log{"off:enable", "off:update", "blink:update", "late:update"}));
}

TEST_F(SceneTest, DestroyIsDeferredToTheEndOfTheFrameAndReferencesTellItIsGone) {
    host::Node& node = engine->GetScene().CreateNode("doomed");
    auto* recorder = node.AddComponent<Recorder>();
    recorder->label = "r";
    host::NodeRef ref = node;
    host::ComponentRef<Recorder> componentRef = recorder;
    engine->Frame();
    Take();
    engine->Destroy(node);
    EXPECT_TRUE(ref);  // still there until the frame ends
    engine->Frame();
    EXPECT_FALSE(ref);
    EXPECT_FALSE(componentRef);
    // The doomed component still gets its update in the last frame; disable and destroy follow it.
    EXPECT_EQ(Take(), (Log{"r:update", "r:disable", "r:destroy"}));
}

TEST_F(SceneTest, DelayedDestroyWaitsForGameTime) {
    host::NodeRef ref = engine->GetScene().CreateNode("later");
    // The counts below bracket half a second of game time. With a step of 1/60 s, 25 frames make
    // about 0.42 s and 35 make about 0.58 s; a step of 0.02 s or more would already break the
    // first check.
    engine->Destroy(*ref, 0.5f);
    for (int frame = 0; frame < 25; ++frame) {
        engine->Frame();
    }
    EXPECT_TRUE(ref);
    for (int frame = 0; frame < 10; ++frame) {
        engine->Frame();
    }
    EXPECT_FALSE(ref);
}

TEST_F(SceneTest, TransformsComposeThroughTheHierarchy) {
    host::Node& parent = engine->GetScene().CreateNode("parent");
    host::Node& child = engine->GetScene().CreateNode("child", &parent);
    parent.SetLocalPosition({1, 0, 2});
    parent.SetLocalEulerAngles({0, 90, 0});
    child.SetLocalPosition({0, 0, 1});
    // The parent's quarter turn about y carries the child's local +Z onto world +X, so (0, 0, 1)
    // becomes (1, 0, 0), and adding the parent's (1, 0, 2) gives (2, 0, 2).
    const glm::vec3 world = child.Position();
    EXPECT_NEAR(world.x, 2, 1e-5);
    EXPECT_NEAR(world.z, 2, 1e-5);
    EXPECT_NEAR(child.Forward().x, 1, 1e-5);
    // Leaving the parent keeps the place in the world. Had the local position been kept instead, x
    // would now be 0.
    child.SetParent(nullptr);
    EXPECT_NEAR(child.Position().x, 2, 1e-5);
    // From (2, 0, 2) the target lies straight along +Z, so the yaw has to come back from 90 to 0
    // degrees.
    child.LookAt({2, 0, 10});
    EXPECT_NEAR(child.Forward().z, 1, 1e-5);
    EXPECT_NEAR(child.EulerAngles().y, 0, 1e-3);
}

TEST_F(SceneTest, PathsMayStartAtAnyNodeAndReferencesResolveAfterBuilding) {
    // The user node stands before the nodes its target names, so the reference cannot be resolved
    // while nodes are still being read in order.
    Load(R"({"nodes": [
        {"name": "user", "components": [{"class": "TestRecorder", "fields": {"label": "u", "target": "RingTable/triggerPoint"}}]},
        {"name": "Hall", "children": [{"name": "RingTable", "children": [{"name": "triggerPoint"}]}]}
    ]})");
    host::Node* point = engine->GetScene().FindByPath("RingTable/triggerPoint");
    ASSERT_NE(point, nullptr);
    EXPECT_EQ(point->Path(), "Hall/RingTable/triggerPoint");
    auto* user = engine->GetScene().FindByPath("user")->GetComponent<Recorder>();
    EXPECT_EQ(user->target.Get(), point);
    // Path parts match whole names: Table is not found as the tail of RingTable.
    EXPECT_EQ(engine->GetScene().FindByPath("Table/triggerPoint"), nullptr);
}

// A path names the first node, in the order a depth-first walk of the roots meets them, under
// which the rest of the path exists: an earlier namesake without it does not stop the search.
TEST_F(SceneTest, APathTakesTheFirstNamesakeUnderWhichTheRestExists) {
    Load(R"({"nodes": [
        {"name": "first", "components": [{"class": "TestRecorder", "fields": {"label": "a", "target": "Desk/point"}}]},
        {"name": "second", "components": [{"class": "TestRecorder", "fields": {"label": "b", "target": "Desk"}}]},
        {"name": "Hall", "children": [
            {"name": "Desk"},
            {"name": "Row", "children": [{"name": "Desk", "children": [{"name": "point"}]}]},
            {"name": "Desk", "children": [{"name": "point"}]}
        ]}
    ]})");
    const host::Scene& scene = engine->GetScene();
    // The walk meets Hall's first Desk, which has no point, then the Desk inside Row, which has
    // one. It never gets as far as the last Desk, although that one lies nearer the root.
    EXPECT_EQ(scene.FindByPath("first")->GetComponent<Recorder>()->target.Get(),
              scene.FindByPath("Hall/Row/Desk/point"));
    // With no rest to the path, the first Desk is enough. It is fetched by its place among the
    // children, so the check does not lean on the lookup being tested.
    EXPECT_EQ(scene.FindByPath("second")->GetComponent<Recorder>()->target.Get(),
              scene.FindByPath("Hall")->Children().front().get());
}

struct BadScene {
    const char* text;
    const char* expected;  // part of the message
};
// googletest finds this by the argument's type and prints the expected message instead of the raw
// bytes of the struct.
void PrintTo(const BadScene& c, std::ostream* os) {
    *os << c.expected;
}

class BadSceneTest : public SceneTest, public ::testing::WithParamInterface<BadScene> {};

TEST_P(BadSceneTest, NamesTheFileNodeAndField) {
    try {
        Load(GetParam().text);
        // FAIL returns from the test, so the check on the roots is skipped when nothing was
        // thrown. An exception of another type is not caught here and fails the test as well.
        FAIL() << "no error for " << GetParam().text;
    } catch (const host::LoadError& error) {
        const std::string message = error.what();
        EXPECT_NE(message.find("test.json"), std::string::npos) << message;
        EXPECT_NE(message.find(GetParam().expected), std::string::npos) << message;
    }
    // Must hold for faults deep in the tree too, such as the one in p/n, whose parent is in order.
    EXPECT_TRUE(engine->GetScene().Roots().empty()) << "nothing may start from a bad file";
}

// The expected parts fix how a fault is located: a node by its path from the root, a field by
// class and name, a list element by its index from zero. In ["Dark", "dark"] the second element
// fails as shades[1], because member names match by case.
INSTANTIATE_TEST_SUITE_P(
    Faults, BadSceneTest,
    ::testing::Values(
        BadScene{R"({"nodes": 3})", "\"nodes\" array"},
        BadScene{R"({"nodes": [{"name": "n", "components": [{"class": "NoSuchThing"}]}]})",
                 "node 'n': field 'components': unknown component class 'NoSuchThing'"},
        BadScene{
            R"({"nodes": [{"name": "n", "components": [{"class": "TestRecorder", "fields": {"nope": 1}}]}]})",
            "node 'n': field 'TestRecorder.nope': unknown field"},
        BadScene{
            R"({"nodes": [{"name": "p", "children": [{"name": "n", "components": [{"class": "TestRecorder", "fields": {"order": "x"}}]}]}]})",
            "node 'p/n': field 'TestRecorder.order': expected a whole number"},
        BadScene{R"({"nodes": [{"name": "n", "position": [1, 2]}]})", "field 'position'"},
        BadScene{
            R"({"nodes": [{"name": "n", "components": [{"class": "TestRecorder", "fields": {"target": "missing/node"}}]}]})",
            "no node 'missing/node'"},
        BadScene{R"({"nodes": [{"name": "n", "template": "../../etc/passwd"}]})",
                 "not a template name"},
        BadScene{R"({"nodes": [{"name": "n", "colour": 1}]})", "unknown node key"},
        BadScene{
            R"({"nodes": [{"name": "p", "children": [{"name": "n", "components": [{"class": "TestRecorder", "fields": {"shade": "Gray"}}]}]}]})",
            "node 'p/n': field 'TestRecorder.shade': 'Gray' is no member; the members are Light, "
            "Dark"},
        BadScene{
            R"({"nodes": [{"name": "n", "components": [{"class": "TestRecorder", "fields": {"shades": ["Dark", "dark"]}}]}]})",
            "field 'TestRecorder.shades[1]': 'dark' is no member"},
        BadScene{
            R"({"nodes": [{"name": "n", "components": [{"class": "TestRecorder", "fields": {"shade": true}}]}]})",
            "expected the name or number of an enumeration member"},
        BadScene{
            R"({"nodes": [{"name": "n", "components": [{"class": "TestRecorder", "fields": {"unnamed": "Only"}}]}]})",
            "'Only' is no member: this field takes a number"}),
    testing_support::PrintedName());

// Data names a member or gives its number; what is written back (the inspector, saves) stays
// the number.
TEST_F(SceneTest, EnumerationFieldsTakeTheMemberNameOrItsNumber) {
    // Names and numbers may be mixed within one list: "Light", 2, "Dark" reads as Light, Dark,
    // Dark and is written back as 1, 2, 2.
    Load(R"({"nodes": [{"name": "n", "components": [{"class": "TestRecorder",
        "fields": {"shade": "Dark", "shades": ["Light", 2, "Dark"], "unnamed": 0}}]}]})");
    const auto* recorder = engine->GetScene().FindByPath("n")->GetComponent<Recorder>();
    EXPECT_EQ(recorder->shade, Shade::Dark);
    EXPECT_EQ(recorder->shades, (std::vector<Shade>{Shade::Light, Shade::Dark, Shade::Dark}));
    EXPECT_EQ(host::FieldCodec<Shade>::Write(Shade::Dark), host::Json(2));
    EXPECT_EQ(host::FieldCodec<std::vector<Shade>>::Write(recorder->shades),
              host::Json::parse("[1, 2, 2]"));
}

TEST_F(SceneTest, ATextThatIsNotJsonNamesTheFile) {
    // The inner scope closes the stream, so the text is on disk before the loader opens the file.
    const auto file = testing_support::FreshDataDir("badjson") / "broken.json";
    {
        std::ofstream out(file);
        out << "{\"nodes\": [";
    }
    try {
        host::SceneLoader::LoadFile(engine->GetScene(), engine->Templates(), file);
        FAIL();
    } catch (const host::LoadError& error) {
        EXPECT_NE(std::string(error.what()).find("broken.json: not valid JSON"), std::string::npos);
    }
}

TEST_F(SceneTest, TemplatesInstantiateUnderAParentWithOverrides) {
    engine->Templates().Add("Thing", host::Json::parse(R"({"name": "Thing", "components": [
        {"class": "TestRecorder", "fields": {"label": "t", "target": "Thing/tip"}}],
        "children": [{"name": "tip", "position": [0, 1, 0]}]})"));
    host::Node& parent = engine->GetScene().CreateNode("parent");
    auto source = engine->Templates().Get("Thing");
    host::Node& first = engine->Instantiate(host::TemplateRef(source), &parent);
    host::Node& second = engine->Instantiate(host::TemplateRef(source), &parent);
    EXPECT_EQ(first.Parent(), &parent);
    // Each instance's references point into itself, not into the first copy.
    EXPECT_EQ(first.GetComponent<Recorder>()->target.Get(), first.Find("tip"));
    // A search from the scene's roots would find the first copy's tip for both instances, so this
    // is the line that tells the two kinds of lookup apart.
    EXPECT_EQ(second.GetComponent<Recorder>()->target.Get(), second.Find("tip"));
    // Overrides are grouped by class and then by field: the label "t" from the template gives way
    // to "over", and the node takes its name from the scene.
    Load(
        R"({"nodes": [{"template": "Thing", "name": "placed", "overrides": {"TestRecorder": {"label": "over"}}}]})");
    auto* placed = engine->GetScene().FindByPath("placed")->GetComponent<Recorder>();
    EXPECT_EQ(placed->label, "over");
}

// Ending the engine tears the scene down from destructors: a hook that throws there would end
// the program. Each throw is reported and the teardown of the rest, persistent nodes included,
// still runs.
TEST_F(SceneTest, TeardownHooksThatThrowAreReportedAndTheRestStillRun) {
    host::Scene& scene = engine->GetScene();
    auto make = [&](const std::string& label) -> host::Node& {
        host::Node& node = scene.CreateNode(label);
        node.AddComponent<Recorder>()->label = label;
        return node;
    };
    make("before");
    scene.CreateNode("broken").AddComponent<Breaker>();
    make("after");
    host::Node& kept = make("kept");
    // Here the throwing component shares its node with a Recorder, whose hooks must run even so.
    kept.AddComponent<Breaker>();
    scene.MarkPersistent(kept);
    engine->Frame();
    Take();

    testing::internal::CaptureStderr();
    // Teardown has to happen inside the capture, because the reports go to standard error. The
    // fixture's own reset later finds a null pointer and does nothing.
    engine.reset();
    const std::string errors = testing::internal::GetCapturedStderr();
    // Each node gets its disable and destroy before the next one's turn, and the persistent node
    // comes last. The entries for "after" show that both throws in "broken" stopped nothing.
    EXPECT_EQ(Take(), (Log{"before:disable", "before:destroy", "after:disable", "after:destroy",
                           "kept:disable", "kept:destroy"}));
    EXPECT_NE(errors.find("the disable hook of TestBreaker failed: disable went wrong"),
              std::string::npos)
        << errors;
    EXPECT_NE(errors.find("the destroy hook of TestBreaker failed: an exception that is not"),
              std::string::npos)
        << errors;
}

}  // namespace
