#pragma once
#include "framework/systems/i_game_system.h"

namespace Ravlo {

// Called every physics step while its state runs.
class IFixedUpdating : public virtual IGameSystem {
public:
    virtual void OnFixedUpdate() = 0;
};

}  // namespace Ravlo
