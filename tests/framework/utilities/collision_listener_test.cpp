/*
 * Checks that the 3D and 2D collision listeners pass each physics callback on as the matching
 * event. One template does the work for both: it takes pairs of member pointers, calls the
 * callback, and looks at which node the event handed over. The callbacks are called directly, so
 * no physics step is involved.
 */
#include "framework/utilities/collision_listener.h"

#include <gtest/gtest.h>

#include "framework/utilities/collision_listener_2d.h"
#include "host/scene/node.h"
#include "host/scene/scene.h"
#include "support/test_engine.h"

namespace {

// Which event each physics callback raises, for both listeners.
template <class Listener>
void ExpectEventsFollowCallbacks(
    host::Scene& scene,
    std::initializer_list<
        std::pair<void (Listener::*)(host::Node&), host::Event<host::Node&> Listener::*>>
        pairs) {
    host::Node& node = scene.CreateNode("Listener");
    host::Node& other = scene.CreateNode("Other");
    auto* listener = node.AddComponent<Listener>();
    // An event may stand in one pair at most: the lambda added to it refers to a local of this
    // iteration and must not run in a later one.
    for (const auto& [callback, event] : pairs) {
        (listener->*callback)(other);  // no listener yet: skipped quietly
        // Starts as null for each pair, so a node left over from the previous event can't satisfy
        // the check.
        host::Node* seen = nullptr;
        (listener->*event).AddListener([&](host::Node& touched) { seen = &touched; });
        (listener->*callback)(other);
        EXPECT_EQ(seen, &other);
    }
}

TEST(CollisionListenerTest, EachPhysicsCallbackRaisesItsEventWithTheOtherNode) {
    auto engine = testing_support::MakeEngine("collision-listener");
    using L = Ravlo::CollisionListener;
    ExpectEventsFollowCallbacks<L>(engine->GetScene(),
                                   {{&L::OnCollisionEnter, &L::CollisionEnterEvent},
                                    {&L::OnCollisionExit, &L::CollisionExitEvent},
                                    {&L::OnTriggerEnter, &L::TriggerEnterEvent},
                                    {&L::OnTriggerExit, &L::TriggetExitEvent}});
    using L2 = Ravlo::CollisionListener2D;
    // Runs in the same scene and creates nodes with the same names again, which does no harm
    // because the helper keeps references and never looks a node up by name.
    ExpectEventsFollowCallbacks<L2>(engine->GetScene(),
                                    {{&L2::OnCollisionEnter, &L2::CollisionEnterEvent2D},
                                     {&L2::OnCollisionExit, &L2::CollisionExitEvent2D},
                                     {&L2::OnTriggerEnter, &L2::TriggerEnterEvent2D},
                                     {&L2::OnTriggerExit, &L2::TriggetExitEvent2D}});
}

}  // namespace
