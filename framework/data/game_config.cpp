/*
 * Registers GameConfig as an asset class under the name "GameConfig".
 */
#include "framework/data/game_config.h"

#include "host/scene/field_codec.h"

LAPIDARY_REGISTER_ASSET(Ravlo::GameConfig, "GameConfig")
