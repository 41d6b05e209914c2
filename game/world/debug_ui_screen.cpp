/*
 * Registers the screen under the name "DebugUIScreen", without its namespace.
 */
#include "game/world/debug_ui_screen.h"

LAPIDARY_REGISTER_COMPONENT(Ravlo::DebugUIScreen, "DebugUIScreen")
