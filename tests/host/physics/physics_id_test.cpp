#include "host/physics/physics_id.h"

#include <type_traits>

#include "host/physics/physics_world.h"

namespace host {
namespace {

// Handing a body where a collider is meant (or a bare number for either) does not compile.
// Checked here, at compile time: a build that lets one through fails.
static_assert(!std::is_convertible_v<BodyId, ColliderId>);
static_assert(!std::is_convertible_v<ColliderId, BodyId>);
static_assert(!std::is_constructible_v<ColliderId, BodyId>);
static_assert(!std::is_constructible_v<BodyId, ColliderId>);
static_assert(!std::is_convertible_v<std::uint32_t, BodyId>);
static_assert(!std::is_convertible_v<BodyId, std::uint32_t>);
static_assert(!std::is_invocable_v<decltype(&PhysicsWorld::RemoveCollider), PhysicsWorld&, BodyId>);
static_assert(
    !std::is_invocable_v<decltype(&PhysicsWorld::DestroyBody), PhysicsWorld&, ColliderId>);
static_assert(sizeof(BodyId) == sizeof(std::uint32_t));

}  // namespace
}  // namespace host
