#pragma once
#include <compare>
#include <cstdint>

namespace host {

// A body's id and a collider's id are both a generation-checked slot number, and nothing but
// their type keeps one from being handed where the other is meant: each kind gets its own
// type, with no conversion between them and none from a bare number. 0 (the default) is
// "none".
template <class Kind>
class PhysicsId {
public:
    constexpr PhysicsId() = default;
    constexpr explicit PhysicsId(std::uint32_t value) : value(value) {}

    constexpr std::uint32_t Value() const { return value; }
    constexpr explicit operator bool() const { return value != 0; }
    friend constexpr auto operator<=>(PhysicsId, PhysicsId) = default;

private:
    std::uint32_t value = 0;
};

struct BodyKind;
struct ColliderKind;
using BodyId = PhysicsId<BodyKind>;
using ColliderId = PhysicsId<ColliderKind>;

}  // namespace host
