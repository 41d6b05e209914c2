/*
 * Checks that an effect request, sent as a signal with a target and a kind, makes a short-lived
 * effect node in the scene. Request dispatches the signal and Effects finds the results by their
 * SparkleBurst component, so the tests never call the effect system directly. One parameterized
 * test follows each kind from creation to removal, and another covers requests that must make
 * nothing.
 */
#include <gtest/gtest.h>

#include "game/world/effect_signal.h"
#include "host/scene/scene.h"
#include "host/view/sparkle_burst.h"
#include "support/case_name.h"
#include "support/workshop_fixture.h"

namespace world_test {
namespace {

class EffectLoadingTest : public testing_support::WorkshopTest {
protected:
    host::Node& Target(glm::vec3 position) {
        host::Node& node = engine->GetScene().CreateNode("EffectTarget");
        node.SetPosition(position);
        return node;
    }
    void Request(host::NodeRef target, EffectType type) {
        engine->Signals().Get<EffectSignal>().Dispatch(target, type);
    }
    // A destroyed node can stay in the scene until a later frame frees it, so such nodes are left
    // out of the result.
    std::vector<host::Node*> Effects() {
        std::vector<host::Node*> out;
        for (host::SparkleBurst* burst : engine->GetScene().FindComponents<host::SparkleBurst>()) {
            if (!burst->GetNode().IsDestroyed()) {
                out.push_back(&burst->GetNode());
            }
        }
        return out;
    }
};

struct Placement {
    EffectType type;
    const char* templateName;
    float height;  // of the effect, for a target at height 1
};
void PrintTo(const Placement& c, std::ostream* os) {
    *os << c.templateName;
}

class EffectPlacementTest : public EffectLoadingTest,
                            public ::testing::WithParamInterface<Placement> {};

// Each kind is made from its own template, at the target (an unlock a quarter below it), not
// under it, and gone one second later.
TEST_P(EffectPlacementTest, PlaysTheKindsTemplateAtTheTargetForOneSecond) {
    Launch();
    host::Node& target = Target({2, 1, 3});
    Request(target, GetParam().type);
    const std::vector<host::Node*> made = Effects();
    ASSERT_EQ(made.size(), 1u);
    EXPECT_EQ(made[0]->Name(), GetParam().templateName);
    // With no parent the effect stays put when the target moves or goes away, as the move to (9,
    // 9, 9) below shows.
    EXPECT_EQ(made[0]->Parent(), nullptr);
    EXPECT_EQ(made[0]->Position(), glm::vec3(2, GetParam().height, 3));
    target.SetPosition({9, 9, 9});
    Frames(1);
    EXPECT_EQ(made[0]->Position(), glm::vec3(2, GetParam().height, 3));
    Frames(57);  // about 0.98 s in
    EXPECT_EQ(Effects().size(), 1u);
    // These frames carry the total to 61, past one second. The nodes in the earlier list may be
    // freed by now, so the scene is searched again instead.
    Frames(3);
    EXPECT_TRUE(Effects().empty());
}

INSTANTIATE_TEST_SUITE_P(
    Kinds, EffectPlacementTest,
    ::testing::Values(Placement{EffectType::ItemProcessing, "EffectItemProcessing", 1},
                      Placement{EffectType::JewelryProduction, "EffectJewelryProduction", 1},
                      Placement{EffectType::JewelryCreate, "EffectJewelryCreate", 1},
                      Placement{EffectType::Unlock, "EffectUnlock", 0.75f}),
    testing_support::PrintedName());

TEST_F(EffectLoadingTest, IgnoresAGoneTargetAndAnUnknownKind) {
    Launch();
    host::Node& target = Target({0, 0, 0});
    // The two casts give values on either side of the known kinds; the target is still alive, so
    // the kind alone must stop them.
    Request(target, static_cast<EffectType>(4));
    Request(target, static_cast<EffectType>(-1));
    // Taken while the node is alive, because the reference has to outlast it; the plain node
    // reference may not be used once the node is freed.
    host::NodeRef gone = target.Ref();
    engine->GetScene().Destroy(target);
    Request(gone, EffectType::Unlock);  // destroyed, not yet freed
    Frames(1);
    Request(gone, EffectType::Unlock);  // freed
    // Just one frame has run, so an effect made by one of the four requests would still be playing
    // and be found here.
    EXPECT_TRUE(Effects().empty());
    EXPECT_FALSE(engine->Failure());
}

}  // namespace
}  // namespace world_test
