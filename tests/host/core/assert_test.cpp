// A broken check names the file, the line and the expression, and wherever it breaks (an
// update, a routine, a creation hook while a scene loads) it ends in the engine's one failure
// path instead of unwinding out of the program or ending it without a word.
#include "host/core/assert.h"

#include <gtest/gtest.h>

#include <fstream>
#include <functional>
#include <string>

#include "host/routines/routine.h"
#include "host/routines/routine_scheduler.h"
#include "host/scene/field_codec.h"
#include "host/scene/load_error.h"
#include "support/test_engine.h"

namespace assert_test {
namespace {

// Each flag starts true, so a test breaks one check by clearing one flag. The macro puts the
// checked expression into its message, so these member names are part of the expected texts.
class Checked : public host::Component {
public:
    bool holdsAtAwake = true;
    bool holdsInUpdate = true;
    bool holdsInRoutine = true;

    void Awake() override { LAPIDARY_ASSERT(holdsAtAwake); }
    void Update() override { LAPIDARY_ASSERT(holdsInUpdate); }
    host::Routine CheckAfterAWait() {
        // The wait puts the check after a resumption, so it breaks while a later frame runs the
        // routine and not inside the call that starts it.
        co_await host::Wait(0.05f);
        LAPIDARY_ASSERT(holdsInRoutine);
    }
    static void Describe(host::Fields<Checked>& fields) {
        // Only this flag is readable from a scene, because it has to be false before Awake runs
        // during loading; the others are changed on the live component.
        fields.Add("holdsAtAwake", &Checked::holdsAtAwake);
    }
};

TEST(AssertTest, TheMessageNamesTheFileTheLineAndTheExpression) {
    // The offset points at the LAPIDARY_ASSERT two lines below; nothing may be inserted between
    // the two, or the expected line number is wrong.
    const int line = __LINE__ + 2;
    try {
        LAPIDARY_ASSERT(1 + 1 == 3);
        FAIL() << "the check held";
    } catch (const host::AssertionError& error) {
        EXPECT_EQ(std::string(error.what()), std::string(__FILE__) + ":" + std::to_string(line) +
                                                 ": assertion failed: 1 + 1 == 3");
    }
}

TEST(AssertTest, ACheckBrokenInAFrameFailsTheRunThroughTheEngine) {
    struct Case {
        const char* name;
        std::function<void(host::Engine&, Checked&)> arrange;
        const char* says;
    };
    const std::vector<Case> cases = {
        {"in an update", [](host::Engine&, Checked& checked) { checked.holdsInUpdate = false; },
         ": assertion failed: holdsInUpdate"},
        // Once ended the program from inside the coroutine.
        {"in a routine",
         [](host::Engine& engine, Checked& checked) {
             checked.holdsInRoutine = false;
             engine.Routines().Start(checked, checked.CheckAfterAWait());
         },
         ": assertion failed: holdsInRoutine"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        auto engine = testing_support::MakeEngine("assert");
        // The component is added with every flag true, so its Awake check holds before arrange
        // clears another.
        Checked& checked = *engine->GetScene().CreateNode("checked").AddComponent<Checked>();
        c.arrange(*engine, checked);
        // Ten frames bound the wait; the loop stops at the first failure, and if none comes the
        // assertion after it reports that.
        for (int frame = 0; frame < 10 && !engine->Failure(); ++frame) {
            engine->Frame();
        }
        ASSERT_TRUE(engine->Failure());
        EXPECT_NE(engine->Failure()->find("assert_test.cpp:"), std::string::npos)
            << *engine->Failure();
        EXPECT_NE(engine->Failure()->find(c.says), std::string::npos) << *engine->Failure();
        // In both cases no routine may be left pending after the failure.
        EXPECT_EQ(engine->Routines().PendingCount(), 0u);
    }
}

TEST(AssertTest, ACheckBrokenWhileASceneLoadsIsALoadError) {
    auto engine = testing_support::MakeEngine("assert-load");
    const auto file = testing_support::FreshDataDir("assert-scene") / "scene.json";
    std::ofstream(file) << R"({"nodes": [{"name": "checked", "components": [
        {"class": "AssertTestChecked", "fields": {"holdsAtAwake": false}}]}]})";
    // While a scene loads, the broken check reaches the caller as a LoadError exception, in
    // contrast to the frame cases, which end in Failure().
    try {
        engine->LoadSceneFile(file);
        FAIL() << "the scene loaded";
    } catch (const host::LoadError& error) {
        EXPECT_NE(std::string(error.what()).find(": assertion failed: holdsAtAwake"),
                  std::string::npos)
            << error.what();
    }
}

}  // namespace
}  // namespace assert_test

// The scene text in the load test refers to the class by this name.
LAPIDARY_REGISTER_COMPONENT(assert_test::Checked, "AssertTestChecked")
