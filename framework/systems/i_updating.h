#pragma once
#include "framework/systems/i_game_system.h"

namespace Ravlo {

// Called every frame while its state runs.
class IUpdating : public virtual IGameSystem {
public:
    virtual void OnUpdate() = 0;
};

}  // namespace Ravlo
