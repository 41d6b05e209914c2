/*
 * Registers the UpgradeUIComponent type with the host under its own name.
 */
#include "game/unlocking/upgrade_ui_component.h"

LAPIDARY_REGISTER_COMPONENT(UpgradeUIComponent, "UpgradeUIComponent")
