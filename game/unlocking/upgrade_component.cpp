/*
 * Registers the UpgradeComponent type with the host under its own name.
 */
#include "game/unlocking/upgrade_component.h"

LAPIDARY_REGISTER_COMPONENT(UpgradeComponent, "UpgradeComponent")
