/*
 * Registers CharacterComponent under the name that scene data uses for it.
 */
#include "game/world/character_component.h"

LAPIDARY_REGISTER_COMPONENT(CharacterComponent, "CharacterComponent")
