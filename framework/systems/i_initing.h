#pragma once
#include "framework/systems/i_game_system.h"

namespace Ravlo {

// Called when its state is activated.
class IIniting : public virtual IGameSystem {
public:
    virtual void OnInit() = 0;
};

}  // namespace Ravlo
