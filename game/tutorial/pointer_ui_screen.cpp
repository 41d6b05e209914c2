/*
 * Registers the pointer screen, which adds nothing to UIScreen, by name.
 */
#include "game/tutorial/pointer_ui_screen.h"

LAPIDARY_REGISTER_COMPONENT(Ravlo::PointerUIScreen, "PointerUIScreen")
