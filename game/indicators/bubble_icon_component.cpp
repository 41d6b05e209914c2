/*
 * Registers BubbleIconComponent with the host under its own class name.
 */
#include "game/indicators/bubble_icon_component.h"

LAPIDARY_REGISTER_COMPONENT(BubbleIconComponent, "BubbleIconComponent")
