#include "framework/systems/game_system.h"

// Known to data so that a scene can name the base itself (it has no callbacks and does
// nothing); the classes of the game register themselves the same way.
LAPIDARY_REGISTER_COMPONENT(Ravlo::GameSystem, "GameSystem")
