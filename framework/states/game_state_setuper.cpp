/*
 * Registers the state description component under the name scene data uses for it.
 */
#include "framework/states/game_state_setuper.h"

LAPIDARY_REGISTER_COMPONENT(Ravlo::GameStateSetuper, "GameStateSetuper")
