/*
 * Registers the basket's component by name; its fields live in the header.
 */
#include "game/production/basket_component.h"

LAPIDARY_REGISTER_COMPONENT(BasketComponent, "BasketComponent")
