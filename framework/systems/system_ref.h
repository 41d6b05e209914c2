#pragma once
#include "framework/systems/game_system.h"
#include "host/scene/node_ref.h"

namespace Ravlo {

// A system seen through one of its callback interfaces, that knows when the system is gone
// (a state outlives the scene that held its systems until the next scene replaces it).
template <class I>
class SystemRef {
public:
    SystemRef() = default;
    SystemRef(GameSystem* system, I* view) : system(system), view(view) {}

    // A SystemRef of the interface, or an empty one when the system lacks it.
    static SystemRef Of(GameSystem* system) {
        return SystemRef(system, dynamic_cast<I*>(static_cast<IGameSystem*>(system)));
    }

    I* Get() const { return system ? view : nullptr; }
    GameSystem* System() const { return system.Get(); }
    explicit operator bool() const { return Get() != nullptr; }

private:
    host::ComponentRef<GameSystem> system;
    I* view = nullptr;
};

}  // namespace Ravlo
