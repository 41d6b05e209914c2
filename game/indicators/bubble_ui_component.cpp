/*
 * Registers BubbleUIComponent with the host under its own class name.
 */
#include "game/indicators/bubble_ui_component.h"

LAPIDARY_REGISTER_COMPONENT(BubbleUIComponent, "BubbleUIComponent")
