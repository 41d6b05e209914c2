/*
 * Registers the screen component under its name without the namespace.
 */
#include "game/world/resource_ui_screen.h"

LAPIDARY_REGISTER_COMPONENT(Ravlo::ResourceUIScreen, "ResourceUIScreen")
