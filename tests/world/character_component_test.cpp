/*
 * Creates each figure from its template and checks that the references in its character component
 * lead to parts of that same new figure.
 */
#include "game/world/character_component.h"

#include <gtest/gtest.h>

#include <string>

#include "game/world/trigger_listener_component.h"
#include "host/scene/scene.h"
#include "support/test_engine.h"

namespace items_test {
namespace {

// Every figure template points its character at its own animator (and walker) and at its
// point children; only the player listens to trigger volumes.
TEST(CharacterComponentTest, FigureTemplatesWireTheirPartsAndPoints) {
    auto engine = testing_support::MakeEngine("characters");
    for (const std::string name : {"Player", "Customer1", "Customer2", "Customer3", "Assistant"}) {
        SCOPED_TRACE(name);
        host::Node& figure = engine->Instantiate(host::TemplateRef(engine->Templates().Get(name)));
        const auto* character = figure.GetComponent<CharacterComponent>();
        ASSERT_NE(character, nullptr);
        // Comparing with the component found on this instance catches a reference that still leads
        // to the template or to another figure.
        EXPECT_EQ(character->Animator(), figure.GetComponent<host::Animator>());
        // Two nulls would pass the comparison above, so the animator must also be shown to exist;
        // the points below are checked in the same two steps.
        EXPECT_NE(character->Animator(), nullptr);
        const bool player = name == "Player";
        // The player must have no agent and the other figures must have one, so the test fails in
        // both directions.
        EXPECT_EQ(character->Agent() != nullptr, !player);
        EXPECT_EQ(figure.GetComponent<TriggerListenerComponent>() != nullptr, player);
        const std::pair<host::Node*, const char*> points[] = {
            {character->AnchorPoint(), "anchorPoint"},
            {character->ProgressPoint(), "progressPoint"},
            {character->ProductionPoint(), "productionPoint"},
            {character->StackPoint(), "stackPoint"}};
        for (const auto& [point, child] : points) {
            EXPECT_EQ(point, figure.Find(child)) << child;
            EXPECT_NE(point, nullptr) << child;
        }
    }
}

}  // namespace
}  // namespace items_test
