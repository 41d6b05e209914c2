#pragma once
#include "host/app/engine.h"
#include "host/app/game_context.h"
#include "host/scene/node_ref.h"

namespace Ravlo {

// The one T a game holds as its instance (a singleton's), kept in that engine's context so that
// two games in one process each have their own.
template <class T>
host::ComponentRef<T>& InstanceSlot(host::Engine& engine) {
    struct Slot {
        host::ComponentRef<T> instance;
    };
    return engine.GetContext().Get<Slot>().instance;
}

}  // namespace Ravlo
