/*
 * Records the callbacks of test systems in one process-wide list and registers the test classes
 * under the names scenes use. Note takes the frame and the physics-step flag from the system's
 * engine at the moment of the call, so entries show when a callback ran as well as its order.
 */
#include "framework/support/test_systems.h"

#include "host/app/engine.h"
#include "host/scene/node.h"

namespace framework_test {

std::vector<Call>& Journal() {
    static std::vector<Call> calls;
    return calls;
}

void Note(const host::Component& system, const std::string& hook) {
    host::Engine& engine = system.GetEngine();
    Journal().push_back(
        {system.GetNode().Name(), hook, engine.FrameCount(), engine.Time().inFixedStep});
}

}  // namespace framework_test

// Each LoggedSystem number needs a class name of its own, so one scene can hold several.
LAPIDARY_REGISTER_COMPONENT(framework_test::LoggedSystem<1>, "TestSystemA")
LAPIDARY_REGISTER_COMPONENT(framework_test::LoggedSystem<2>, "TestSystemB")
LAPIDARY_REGISTER_COMPONENT(framework_test::LoggedSystem<3>, "TestSystemC")
LAPIDARY_REGISTER_COMPONENT(framework_test::LoggedSystem<4>, "TestSystemD")
LAPIDARY_REGISTER_COMPONENT(framework_test::InitOnlySystem, "TestInitOnlySystem")
LAPIDARY_REGISTER_COMPONENT(framework_test::ProbeSystem, "TestProbeSystem")
LAPIDARY_REGISTER_COMPONENT(framework_test::ScreenOwnerSystem, "TestScreenOwnerSystem")
LAPIDARY_REGISTER_COMPONENT(framework_test::TaggedSystem, "TestTaggedSystem")
LAPIDARY_REGISTER_ASSET(framework_test::TestSettings, "TestSettings")
LAPIDARY_REGISTER_ASSET(framework_test::OtherSettings, "TestOtherSettings")
