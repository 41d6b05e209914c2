#pragma once
#include "framework/systems/i_game_system.h"

namespace Ravlo {

// Called when a restarting state is left, and at a restart.
class IDisposing : public virtual IGameSystem {
public:
    virtual void OnDispose() = 0;
};

}  // namespace Ravlo
