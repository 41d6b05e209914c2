#include "game/world/game_data.h"

#include "framework/systems/game_system.h"
#include "host/scene/field_codec.h"

LAPIDARY_REGISTER_ASSET(Ravlo::GameData, "GameData")

// The framework's base system is known to data from here, where the GameData it carries is
// whole: a scene can name the base itself (it has no callbacks and does nothing).
LAPIDARY_REGISTER_COMPONENT(Ravlo::GameSystem, "GameSystem")
