#include <gtest/gtest.h>

#include "host/physics_scene/collider.h"
#include "host/physics_scene/physics_module.h"
#include "host/scene/scene.h"
#include "support/test_engine.h"

namespace {

void ExpectNear(glm::vec3 a, glm::vec3 b) {
    EXPECT_NEAR(a.x, b.x, 1e-4f);
    EXPECT_NEAR(a.z, b.z, 1e-4f);
}

// Bodies are synced only from nodes whose transform changed; a static collider carried by a
// moving parent must still follow, however the moves and reads interleave.
TEST(PhysicsModuleTest, StaticBodiesFollowTheirNodesWhenAnAncestorMoves) {
    auto engine = testing_support::MakeEngine("physics-module");
    host::Scene& scene = engine->GetScene();
    host::Node& shelf = scene.CreateNode("Shelf");
    host::Node& box = scene.CreateNode("Box", &shelf);
    box.SetLocalPosition({1, 0, 0});
    auto* collider = box.AddComponent<host::BoxCollider>();
    host::PhysicsModule& physics = engine->Physics();
    ASSERT_TRUE(collider->ownBodyId);

    const std::uint64_t before = box.TransformVersion();
    box.SetLocalPosition({1, 0, 0});  // the same pose: nothing to follow
    EXPECT_EQ(box.TransformVersion(), before);

    shelf.SetPosition({5, 0, 0});
    physics.FixedStep(1.0f / 60);
    ExpectNear(physics.World().Position(collider->ownBodyId), {6, 0, 0});

    shelf.SetPosition({5, 0, 3});
    (void)shelf.Position();  // the parent is clean again, its child not yet
    shelf.SetPosition({5, 0, 4});
    physics.FixedStep(1.0f / 60);
    ExpectNear(physics.World().Position(collider->ownBodyId), {6, 0, 4});

    shelf.SetEulerAngles({0, 90, 0});
    physics.FixedStep(1.0f / 60);
    ExpectNear(physics.World().Position(collider->ownBodyId), {5, 0, 3});
    EXPECT_NEAR(physics.World().Yaw(collider->ownBodyId), host::PhysicsModule::YawOf(box), 1e-4f);
}

}  // namespace
