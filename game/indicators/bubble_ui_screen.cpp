/*
 * Registers Ravlo::BubbleUIScreen under its name without the namespace.
 */
#include "game/indicators/bubble_ui_screen.h"

LAPIDARY_REGISTER_COMPONENT(Ravlo::BubbleUIScreen, "BubbleUIScreen")
